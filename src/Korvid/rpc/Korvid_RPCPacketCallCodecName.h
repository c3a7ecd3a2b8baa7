#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnString.h"

namespace Korvid {

class RPCPacketCallCodecName final
    : public RPCPacketOf<RPCPacketCallCodecName, "CallCodecName", "dca55759-86c3-446a-b4f7-ab88a7dc1c0f"> {
public:
    using Reply = RPCPacketReturnString;
};

} // namespace Korvid
