#pragma once

// A request that measures a commit database connection, answered without
// the database.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnPong.h"

namespace Korvid {

// Latency, answered without the database.
class RPCPacketCallPing final
    : public RPCPacketOf<RPCPacketCallPing, "CallPing", "4699f1b4-1efb-4163-a5fb-3b8bd69aafcc"> {
public:
    using Reply = RPCPacketReturnPong;
};

} // namespace Korvid
