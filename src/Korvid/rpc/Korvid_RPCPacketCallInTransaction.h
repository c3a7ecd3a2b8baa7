#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

class RPCPacketCallInTransaction final
    : public RPCPacketOf<RPCPacketCallInTransaction, "CallInTransaction", "48b1072d-7c9e-4c3a-8615-6d02eb06dac4"> {
public:
    using Reply = RPCPacketReturnBool;
};

} // namespace Korvid
