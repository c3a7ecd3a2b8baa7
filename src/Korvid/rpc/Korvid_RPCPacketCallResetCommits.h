#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

class RPCPacketCallResetCommits final
    : public RPCPacketOf<RPCPacketCallResetCommits, "CallResetCommits", "2a1483c7-d624-461b-80e8-b50e8221ecc4"> {
public:
    using Reply = RPCPacketReturnVoid;
};

} // namespace Korvid
