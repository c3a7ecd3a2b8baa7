// The raisers of a wait its thread's WaitCheck stopped, and of a connection that such an end closed.
#include "Korvid_WaitErrors.h"

namespace Korvid::WaitErrors {

Error interrupted(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::interrupted, "The wait was interrupted [" + operation + "].");
}

Error connectionInterrupted(const std::string& component) {
    return Error::make(component, domain, Code::connectionInterrupted,
                       "The connection is closed: a call on it was interrupted before its reply came.");
}

bool isInterruption(const Error& error) {
    return error.domain() == domain && error.code() == static_cast<int64_t>(Code::interrupted);
}

} // namespace Korvid::WaitErrors
