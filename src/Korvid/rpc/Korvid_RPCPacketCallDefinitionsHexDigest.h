#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnString.h"

namespace Korvid {

class RPCPacketCallDefinitionsHexDigest final
    : public RPCPacketOf<RPCPacketCallDefinitionsHexDigest, "CallDefinitionsHexDigest",
                         "22fe6e16-6494-4679-b731-f3241301d49e"> {
public:
    using Reply = RPCPacketReturnString;
};

} // namespace Korvid
