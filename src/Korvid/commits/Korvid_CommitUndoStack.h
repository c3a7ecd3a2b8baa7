#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_CommitUndoEntry.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

// The commits a store appended since its base, and the one it stands on.
// Identifiers only; it never touches a database. The base entry (the commit
// the stack was reset onto, the invalid id for a fresh stack) is never
// undone, and every entry above the current one has its hiding commit.
class CommitUndoStack {
public:
    // The ids of the entries above the base, oldest first, and the current
    // position among them (empty at the base).
    using Ids = std::pair<std::vector<CommitId>, std::optional<uint64_t>>;

    CommitUndoStack();

    bool canUndo() const;
    bool canRedo() const;
    // CommitUndoStackErrors 0 at the base.
    void undo();
    // CommitUndoStackErrors 1 at the last entry.
    void redo();

    CommitId currentCommitId() const;
    std::optional<CommitId> currentDisabledCommitId() const;
    void setCurrentDisabledCommitId(const CommitId& commitId);

    // Drops every undone entry, then records the commit as current.
    void push(const CommitId& commitId);
    // One base entry for the commit.
    void reset(const CommitId& commitId);
    Ids undoStackIds() const;

    const std::vector<CommitUndoEntry>& entries() const { return _entries; }
    uint64_t index() const { return _index; }

private:
    std::vector<CommitUndoEntry> _entries;
    uint64_t _index = 0;
};

} // namespace Korvid
