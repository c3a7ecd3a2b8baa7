// The raisers of remote service pools: a name or UUId registered twice, a pool name or id not registered.
#include "Korvid_ServiceErrors.h"

namespace Korvid::ServiceErrors {

// Builds the error and returns it; the throw is the caller's. The clashing key comes first in the
// parameters, here the uuid, then the name it is reported with.
Error uuidAlreadyRegistered(const std::string& component, const UUId& uuid, const std::string& name) {
    return Error::make(component, domain, Code::uuidAlreadyRegistered,
                       "the uuid " + uuid.bracedRepresentation() + " has already registered the name " + name + ".");
}

// The mirror case: the name clashes, and the uuid tells which pool holds it.
Error nameAlreadyRegistered(const std::string& component, const std::string& name, const UUId& uuid) {
    return Error::make(component, domain, Code::nameAlreadyRegistered,
                       "a pool named " + name + " has already registered with the uuid " + uuid.bracedRepresentation() +
                           ".");
}

// The side client throws this for both pool kinds, so the message does not tell which kind was
// sought.
Error unregisteredPoolName(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::unregisteredPoolName, "the pool named " + name + " is not registered.");
}

// The same failure for a lookup by id.
Error unregisteredPoolId(const std::string& component, const UUId& uuid) {
    return Error::make(component, domain, Code::unregisteredPoolId,
                       "the pool with uuid " + uuid.bracedRepresentation() + " is not registered.");
}

} // namespace Korvid::ServiceErrors
