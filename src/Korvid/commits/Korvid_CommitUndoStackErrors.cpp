#include "Korvid_CommitUndoStackErrors.h"

namespace Korvid::CommitUndoStackErrors {

Error nothingToUndo(const std::string& component) { return Error::make(component, domain, 0, "Nothing to undo"); }

Error nothingToRedo(const std::string& component) { return Error::make(component, domain, 1, "Nothing to redo"); }

} // namespace Korvid::CommitUndoStackErrors
