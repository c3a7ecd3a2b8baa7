#pragma once

// A request that prepares a database connection.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfString.h"

namespace Korvid {

// The names of the server's databases.
class RPCPacketCallDatabases final
    : public RPCPacketOf<RPCPacketCallDatabases, "CallDatabases", "6f9c1c93-4c7c-417a-a71c-9ea13cad530f"> {
public:
    using Reply = RPCPacketReturnVectorOfString;
};

} // namespace Korvid
