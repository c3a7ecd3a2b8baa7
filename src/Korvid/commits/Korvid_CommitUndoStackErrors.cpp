// The raisers of an undo or a redo that the undo stack cannot make.
#include "Korvid_CommitUndoStackErrors.h"

namespace Korvid::CommitUndoStackErrors {

Error nothingToUndo(const std::string& component) {
    return Error::make(component, domain, Code::nothingToUndo, "Nothing to undo");
}

Error nothingToRedo(const std::string& component) {
    return Error::make(component, domain, Code::nothingToRedo, "Nothing to redo");
}

} // namespace Korvid::CommitUndoStackErrors
