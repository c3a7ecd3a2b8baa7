#pragma once

#include "Korvid_UUId.h"

namespace Korvid {

// A document key as packets carry it: the key's instance id, then the
// runtime id of its concept. The receiver rebuilds the key against its own
// definitions.
struct RPCKey {
    UUId instanceId;
    UUId conceptRuntimeId;

    bool operator==(const RPCKey& other) const {
        return instanceId == other.instanceId && conceptRuntimeId == other.conceptRuntimeId;
    }
    bool operator!=(const RPCKey& other) const { return !(*this == other); }
};

} // namespace Korvid
