#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnOptionalCommitId.h"

namespace Korvid {

class RPCPacketCallLastCommitId final
    : public RPCPacketOf<RPCPacketCallLastCommitId, "CallLastCommitId", "695d8da5-7eb2-4c23-92f1-9a4259eb8cb1"> {
public:
    using Reply = RPCPacketReturnOptionalCommitId;
};

} // namespace Korvid
