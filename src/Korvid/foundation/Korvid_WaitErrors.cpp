// The raisers of a wait its thread's WaitCheck stopped, and of a connection that such an end closed.
#include "Korvid_WaitErrors.h"

namespace Korvid::WaitErrors {

WaitInterruption interrupted(const std::string& component, const std::string& operation) {
    return WaitInterruption(
        Error::make(component, domain, Code::interrupted, "The wait was interrupted [" + operation + "]."));
}

Error connectionInterrupted(const std::string& component) {
    return Error::make(component, domain, Code::connectionInterrupted,
                       "The connection is closed: a call on it was interrupted before its reply came.");
}

} // namespace Korvid::WaitErrors
