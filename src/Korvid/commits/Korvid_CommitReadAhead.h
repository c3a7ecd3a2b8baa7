#pragma once

#include "Korvid_Blob.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLiteTableCommit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

// The rows a read met before they were asked for: a local file's rows below
// the one a walk or a pass missed, or a server's commits asked for at once.
// Each read of a file is longer than the last (up to a bound) and holds no
// more than a few MiB of data. A walk down a line asks for the rows in the
// read's order: the next few rows are looked at first, an index of the read
// built only for a miss there.
class CommitReadAhead {
public:
    // A row as a read met it.
    struct Row {
        // What a walk's read keeps of a row: its links, and its data when
        // the read took it.
        struct Linked {
            SQLiteTableCommit::Links links;
            std::optional<Blob> data;
        };
        CommitId commitId;
        // 0 when it has none (a server's).
        int64_t rowId = 0;
        // The whole record when the read took it whole (a pass's), until it
        // is taken.
        std::shared_ptr<CommitData> record;
        // Else what a walk's read kept: a pass holds many more rows.
        std::unique_ptr<const Linked> linked;
    };
    // Gives `add` each row of a read until `add` returns false.
    using Add = std::function<bool(Row&& row)>;
    using Fill = std::function<void(const Add& add)>;
    // The rows from rowid `highest` down to `lowest`, with their data or
    // none; a row whose links do not read is left out.
    using Scan = std::function<void(int64_t highest, int64_t lowest, const SQLiteTableCommit::SmallDataVisit& visit)>;

    // The rows of the longest read of a file: a few milliseconds of reading.
    static constexpr std::size_t kMostRows = 65536;
    // The bytes read or hashed in about the time of a step of a walk: a
    // large row counts as many, so that a run of them does not keep a stop
    // waiting.
    static constexpr std::size_t kBytesPerStep = 256;

    // How many rows the next read of a file takes at most.
    std::size_t count() const { return _count; }
    bool empty() const { return _rows.empty(); }
    std::size_t size() const { return _rows.size(); }

    // The row of the commit when a read met it.
    const Row* find(const CommitId& commitId);
    // The record of the commit moved out of its row, and its rowid in
    // `rowId`; null when no row holds it (any more).
    std::shared_ptr<CommitData> take(const CommitId& commitId, int64_t& rowId);

    // A read: `fill` gives its rows, each counted under `component`'s
    // `item`, the data's size with it, until the read holds a few MiB.
    // `keepUntaken`: the records not taken yet stay (a pass's, of another
    // line it may still walk); else every row of the reads before goes.
    // Room is made for `rows` more. The next read is longer.
    void read(const std::string& component, const char* item, bool keepUntaken, std::size_t rows, const Fill& fill);
    // A walk's read of a file: the rows from `highest` down, `count()` at
    // most and none below `floor`, as `scan` gives them.
    void readDown(const std::string& component, int64_t highest, int64_t floor, const Scan& scan);

private:
    Row* locate(const CommitId& commitId);

    std::vector<Row> _rows;
    std::size_t _next = 0;
    std::unordered_map<CommitId, std::size_t> _index;
    bool _indexed = false;
    std::size_t _count = 256;
};

} // namespace Korvid
