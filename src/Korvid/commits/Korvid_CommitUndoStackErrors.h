#pragma once

#include "Korvid_Error.h"

#include <string>

// The raisers of an undo or a redo that the stack cannot make. The messages
// are these texts exactly.
namespace Korvid::CommitUndoStackErrors {

inline const std::string domain = "CommitUndoStackErrors";

Error nothingToUndo(const std::string& component);
Error nothingToRedo(const std::string& component);

} // namespace Korvid::CommitUndoStackErrors
