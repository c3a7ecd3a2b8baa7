#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

class RPCPacketCallRollback final
    : public RPCPacketOf<RPCPacketCallRollback, "CallRollback", "07643e11-5878-4b71-b315-4aa4c1396cfa"> {
public:
    using Reply = RPCPacketReturnVoid;
};

} // namespace Korvid
