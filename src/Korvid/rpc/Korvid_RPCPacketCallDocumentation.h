#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnString.h"

namespace Korvid {

class RPCPacketCallDocumentation final
    : public RPCPacketOf<RPCPacketCallDocumentation, "CallDocumentation", "6a82da1c-9ce6-4696-a68f-e5cc53bbdb4c"> {
public:
    using Reply = RPCPacketReturnString;
};

} // namespace Korvid
