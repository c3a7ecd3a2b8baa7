#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnInt64.h"

namespace Korvid {

class RPCPacketCallDataVersion final
    : public RPCPacketOf<RPCPacketCallDataVersion, "CallDataVersion", "61f9236e-52e5-493c-a0c3-e0d76a492df6"> {
public:
    using Reply = RPCPacketReturnInt64;
};

} // namespace Korvid
