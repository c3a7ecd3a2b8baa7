// The raiser of a remote commit database whose connection to the server has closed.
#include "Korvid_CommitDatabasingErrors.h"

namespace Korvid::CommitDatabasingErrors {

Error connectionClosed(const std::string& component) {
    return Error::make(component, domain, Code::connectionClosed, "The connection to the server is closed.");
}

} // namespace Korvid::CommitDatabasingErrors
