#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfCommitId.h"

namespace Korvid {

// Named "CallCommitHeadIds".
class RPCPacketCallHeadCommitIds final
    : public RPCPacketOf<RPCPacketCallHeadCommitIds, "CallCommitHeadIds", "29bf7ed0-f9d7-4ba9-b099-6d93f424cc22"> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
};

} // namespace Korvid
