#pragma once

// A request of the database protocol.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// Registered in "RemoteDatabasing"; no operation sends it.
class RPCPacketCallGetDatabase final
    : public RPCPacketOf<RPCPacketCallGetDatabase, "CallGetDatabase", "f32fae45-e777-41c9-bead-5472b3f85fbc"> {};

} // namespace Korvid
