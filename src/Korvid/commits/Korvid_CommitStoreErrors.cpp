// The raisers of a commit store with no database or state, or asked to dispatch a pool function it cannot.
#include "Korvid_CommitStoreErrors.h"

namespace Korvid::CommitStoreErrors {

Error noDatabase(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::noDatabase, "No database specified [" + operation + "].");
}

Error noState(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::noState, "No state specified [" + operation + "].");
}

Error unregisteredFunction(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::unregisteredFunction, "Unregistered function " + name + ".");
}

Error notMutatingFunction(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::notMutatingFunction, name + " is not a AttachmentMutatingFunction.");
}

} // namespace Korvid::CommitStoreErrors
