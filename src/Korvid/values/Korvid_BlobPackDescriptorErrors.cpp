#include "Korvid_BlobPackDescriptorErrors.h"

namespace Korvid::BlobPackDescriptorErrors {

Error nameAlreadyRegistered(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 0, "the name " + name + " is already registered for an item.");
}

Error nameTooLong(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 1, "item's name is limited to 31 chars, got " + name + ".");
}

Error emptyName(const std::string& component) {
    return Error::make(component, domain, 2, "region name must not be empty.");
}

Error countIsZero(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 3, "region " + name + " requires count >= 1.");
}

} // namespace Korvid::BlobPackDescriptorErrors
