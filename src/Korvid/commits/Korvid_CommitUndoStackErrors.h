#pragma once

#include "Korvid_Error.h"

#include <string>

// The raisers of an undo or a redo that the stack cannot make. The messages
// are these texts exactly.
namespace Korvid::CommitUndoStackErrors {

inline const std::string domain = "CommitUndoStackErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    nothingToUndo = 0,
    nothingToRedo = 1,
};

Error nothingToUndo(const std::string& component);
Error nothingToRedo(const std::string& component);

} // namespace Korvid::CommitUndoStackErrors
