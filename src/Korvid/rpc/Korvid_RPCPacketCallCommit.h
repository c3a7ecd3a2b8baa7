#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

class RPCPacketCallCommit final
    : public RPCPacketOf<RPCPacketCallCommit, "CallCommit", "8481378c-8031-44ec-bfa5-6a5278bc6f04"> {
public:
    using Reply = RPCPacketReturnVoid;
};

} // namespace Korvid
