#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// the answer to CallPing; no field.
class RPCPacketReturnPong final
    : public RPCPacketOf<RPCPacketReturnPong, "ReturnPong", "94a13ea5-0ba1-4baa-8d40-c7b35d9eedcf"> {};

} // namespace Korvid
