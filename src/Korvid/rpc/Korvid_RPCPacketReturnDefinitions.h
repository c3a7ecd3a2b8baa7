#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class RPCPacketReturnDefinitions final
    : public RPCPacketReturnOf<RPCPacketReturnDefinitions, "ReturnDefinitions", "c094c109-47a8-4829-81d4-3d54c8355f3a",
                               std::shared_ptr<Definitions>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
