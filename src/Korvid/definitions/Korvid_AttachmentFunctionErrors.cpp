// Failures of attachment function pools: a function registered twice, or not registered.
#include "Korvid_AttachmentFunctionErrors.h"

namespace Korvid::AttachmentFunctionErrors {

Error alreadyRegistered(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::alreadyRegistered, "function " + name + " is already registered.");
}

Error unregisteredFunction(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::unregisteredFunction, "unregistered function " + name + ".");
}

} // namespace Korvid::AttachmentFunctionErrors
