#pragma once

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLiteTableCommit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

// Whether one commit reaches another, and the merge base of two: the one
// walk of the store's check, the facade's questions and the state builder's
// check of a Merge, over whatever access path reads the commits.
//
// A commit's place is a number below the place of every commit naming it:
// the rowid of its row in a file written in order (a row is stored after
// the rows it names), or its generation. Nothing placed below the lower of
// two commits lies on a way between them, so a walk stops there. An edge
// that does not go down in place (a file written out of order) makes the
// walk start over without cutting anything off.
class CommitAncestry {
public:
    CommitAncestry() = delete;

    // A commit as a walk reads it. Place 0: none known, nothing cut off
    // below it.
    struct Entry {
        CommitDatabase::Links links;
        int64_t place = 0;
    };
    // What the walk reads through.
    class Access {
    public:
        virtual ~Access() = default;
        // The place of a commit the walk looks for; none when it is not
        // stored, 0 when it cannot tell.
        virtual std::optional<int64_t> place(const CommitId& commitId) = 0;
        // The stored commit, read and checked; raises when it is missing or
        // cannot be read (`neededBy`: the commit naming it, or the invalid
        // id). Nothing placed below `floor` is needed: a read ahead stops
        // there.
        virtual Entry entry(const CommitId& commitId, const CommitId& neededBy, int64_t floor) = 0;
        // Whether the places are the rowids of a local file whose rows
        // `rowsDown` reads in one pass: a walk down a long line then matches
        // the rows as they come instead of stepping commit by commit.
        virtual bool streams() const { return false; }
        // Whether a walk that checks nothing of the commits it passes but
        // their links (the merge base's, as the ancestors' headers give it)
        // may match the rows of rowsDown as they come.
        virtual bool streamsLinks() const { return streams(); }
        // The rows from rowid `highest` down to `lowest`, newest first, each
        // given to `visit` until it returns false; a row whose links do not
        // read is left out.
        virtual void rowsDown(int64_t /*highest*/, int64_t /*lowest*/, const SQLiteTableCommit::LinksVisit& /*visit*/) {
        }
    };

    // Whether `commitId` is `descendantId` or one of its ancestors. Counts
    // each commit it steps through under `component`'s "walk" (a wait
    // check there ends it).
    static bool reaches(Access& access, const std::string& component, const CommitId& commitId,
                        const CommitId& descendantId);
    // The common ancestor that no other common ancestor descends from, when
    // there is exactly one (a commit is its own ancestor); empty for none
    // and for several. None at all when the places cannot answer (unknown,
    // or a file written out of order): the caller walks every ancestor.
    static std::optional<std::optional<CommitId>> mergeBase(Access& access, const std::string& component,
                                                            const CommitId& a, const CommitId& b);

    // The commits `commitId` reaches (itself included) that `otherId` does
    // not, highest placed first: the walk goes down from both only until
    // the other side reaches every commit still to take, so a branch costs
    // what it holds and the line beside it down to their fork. None when the
    // places cannot answer, as for mergeBase. `reachesOther`, when given,
    // receives whether `commitId` reaches `otherId`.
    static std::optional<std::vector<CommitId>> reachedOnlyFrom(Access& access, const std::string& component,
                                                                const CommitId& commitId, const CommitId& otherId,
                                                                bool* reachesOther = nullptr);

    // The rows of a local file a walk reads ahead, in passes newest first,
    // each pass longer than the last (up to a bound) and never below the
    // walk's floor, nor past a few MiB of data: a row met holds its links,
    // place and data until the next pass.
    class Rows {
    public:
        // A row as a pass met it, with its data when the pass read it.
        struct Row {
            CommitId commitId;
            SQLiteTableCommit::Links links;
            std::optional<Blob> data;
        };
        // The rows from rowid `highest` down to `lowest`, with their data or
        // none; a row whose links do not read is left out.
        using Scan = std::function<void(int64_t highest, int64_t lowest,
                                        const SQLiteTableCommit::SmallDataVisit& visit)>;
        explicit Rows(Scan scan) : _scan(std::move(scan)) {}
        // The row of the commit when the last pass met it. A walk down a
        // line asks for the rows in the pass's order: the next few rows are
        // looked at first, an index of the pass built only for a miss there.
        const Row* find(const CommitId& commitId);
        // A new pass from `highest` down, not below `floor`.
        void readFrom(const std::string& component, int64_t highest, int64_t floor);

    private:
        Scan _scan;
        std::vector<Row> _rows;
        std::size_t _bytes = 0;
        std::size_t _next = 0;
        std::unordered_map<CommitId, std::size_t> _index;
        std::size_t _count = 256;
    };
};

} // namespace Korvid
