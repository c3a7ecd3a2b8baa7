#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnUUId.h"

namespace Korvid {

class RPCPacketCallUUId final
    : public RPCPacketOf<RPCPacketCallUUId, "CallUUId", "a85e8540-cd9c-40a6-9b29-a5080107fee9"> {
public:
    using Reply = RPCPacketReturnUUId;
};

} // namespace Korvid
