// The raisers of a blob pack descriptor's regions: names taken, too long or empty, and zero counts.
#include "Korvid_BlobPackDescriptorErrors.h"

namespace Korvid::BlobPackDescriptorErrors {

Error nameAlreadyRegistered(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::nameAlreadyRegistered,
                       "the name " + name + " is already registered for an item.");
}

Error nameTooLong(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::nameTooLong, "item's name is limited to 31 chars, got " + name + ".");
}

Error emptyName(const std::string& component) {
    return Error::make(component, domain, Code::emptyName, "region name must not be empty.");
}

Error countIsZero(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::countIsZero, "region " + name + " requires count >= 1.");
}

} // namespace Korvid::BlobPackDescriptorErrors
