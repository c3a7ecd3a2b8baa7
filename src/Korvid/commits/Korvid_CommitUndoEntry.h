#pragma once

#include "Korvid_CommitId.h"

#include <optional>

namespace Korvid {

// One commit a store recorded for undo, with the Disable commit that hides
// it once it has been undone (kept for the entry's life, so that undo and
// redo reuse it).
struct CommitUndoEntry {
    CommitId commitId;
    std::optional<CommitId> disabledCommitId;
};

} // namespace Korvid
