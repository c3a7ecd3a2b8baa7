#pragma once

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLiteTableCommit.h"

#include <cstdint>
#include <optional>
#include <string>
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
};

} // namespace Korvid
