#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (-5).
class RPCPacketReturnInt64 final
    : public RPCPacketReturnOf<RPCPacketReturnInt64, "ReturnInt64", "62ae3b93-a530-43cc-a63d-aeaa528ad52d", int64_t> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
