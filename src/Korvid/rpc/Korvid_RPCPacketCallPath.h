#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnString.h"

namespace Korvid {

class RPCPacketCallPath final
    : public RPCPacketOf<RPCPacketCallPath, "CallPath", "370d2c1b-5281-44ef-98ae-8152f62e50c6"> {
public:
    using Reply = RPCPacketReturnString;
};

} // namespace Korvid
