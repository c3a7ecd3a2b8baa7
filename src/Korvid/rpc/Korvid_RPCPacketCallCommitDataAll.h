#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfCommitData.h"

namespace Korvid {

class RPCPacketCallCommitDataAll final
    : public RPCPacketOf<RPCPacketCallCommitDataAll, "CallCommitDataAll", "738852e8-e797-4385-9bef-1e0c922180b6"> {
public:
    using Reply = RPCPacketReturnVectorOfCommitData;
};

} // namespace Korvid
