#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfBlobId.h"

namespace Korvid {

class RPCPacketCallBlobIds final
    : public RPCPacketOf<RPCPacketCallBlobIds, "CallBlobIds", "5d5d26d7-3f82-4bbb-9255-b59e93077d65"> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
};

} // namespace Korvid
