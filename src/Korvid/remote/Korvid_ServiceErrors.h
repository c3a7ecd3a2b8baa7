#pragma once

#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <string>

// The errors of remote service pools; a UUId is written braced, and no
// message carries an operation suffix.
namespace Korvid::ServiceErrors {

inline const std::string domain = "ServiceErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    uuidAlreadyRegistered = 0,
    nameAlreadyRegistered = 1,
    unregisteredPoolName = 2,
    unregisteredPoolId = 3,
};

// Code 0: "the uuid {u} has already registered the name N." (a host's pool registry)
Error uuidAlreadyRegistered(const std::string& component, const UUId& uuid, const std::string& name);
// Code 1: "a pool named N has already registered with the uuid {u}." (a host's pool registry)
Error nameAlreadyRegistered(const std::string& component, const std::string& name, const UUId& uuid);
// Code 2: "the pool named N is not registered."
Error unregisteredPoolName(const std::string& component, const std::string& name);
// Code 3: "the pool with uuid {u} is not registered."
Error unregisteredPoolId(const std::string& component, const UUId& uuid);

} // namespace Korvid::ServiceErrors
