#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfCommitId.h"

namespace Korvid {

class RPCPacketCallCommitIds final
    : public RPCPacketOf<RPCPacketCallCommitIds, "CallCommitIds", "1eae023a-2386-4ab7-be24-fa9afac3f3a1"> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
};

} // namespace Korvid
