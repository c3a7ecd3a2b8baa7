#include "Korvid_ServiceErrors.h"

namespace Korvid::ServiceErrors {

Error uuidAlreadyRegistered(const std::string& component, const UUId& uuid, const std::string& name) {
    return Error::make(component, domain, 0,
                       "the uuid " + uuid.bracedRepresentation() + " has already registered the name " + name + ".");
}

Error nameAlreadyRegistered(const std::string& component, const std::string& name, const UUId& uuid) {
    return Error::make(component, domain, 1,
                       "a pool named " + name + " has already registered with the uuid " + uuid.bracedRepresentation() +
                           ".");
}

Error unregisteredPoolName(const std::string& component, const std::string& name) {
    return Error::make(component, domain, 2, "the pool named " + name + " is not registered.");
}

Error unregisteredPoolId(const std::string& component, const UUId& uuid) {
    return Error::make(component, domain, 3, "the pool with uuid " + uuid.bracedRepresentation() + " is not registered.");
}

} // namespace Korvid::ServiceErrors
