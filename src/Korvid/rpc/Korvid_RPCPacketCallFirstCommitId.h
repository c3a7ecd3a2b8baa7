#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnOptionalCommitId.h"

namespace Korvid {

class RPCPacketCallFirstCommitId final
    : public RPCPacketOf<RPCPacketCallFirstCommitId, "CallFirstCommitId", "9be03670-6a0f-45d3-a21b-508e7ce17292"> {
public:
    using Reply = RPCPacketReturnOptionalCommitId;
};

} // namespace Korvid
