#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnDefinitions.h"

namespace Korvid {

class RPCPacketCallDefinitions final
    : public RPCPacketOf<RPCPacketCallDefinitions, "CallDefinitions", "375fab9b-2ef0-4523-8558-41ae720d719c"> {
public:
    using Reply = RPCPacketReturnDefinitions;
};

} // namespace Korvid
