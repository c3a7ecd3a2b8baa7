#include "Korvid_AttachmentFunctionErrors.h"

namespace Korvid::AttachmentFunctionErrors {

Error alreadyRegistered(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 0, "function " + name + " is already registered.");
}

Error unregisteredFunction(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 1, "unregistered function " + name + ".");
}

} // namespace Korvid::AttachmentFunctionErrors
