#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (true) or (false).
class RPCPacketReturnBool final
    : public RPCPacketReturnOf<RPCPacketReturnBool, "ReturnBool", "b0a14f40-b9b6-47ee-a08a-ebbe0333c688", bool> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
