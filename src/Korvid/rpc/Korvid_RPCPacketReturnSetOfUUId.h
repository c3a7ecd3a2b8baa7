#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnSetOfUUId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfUUId, "ReturnSetOfUUId", "3285d794-8e0b-4d35-92b0-abbf63d3c1db",
                               std::set<UUId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
