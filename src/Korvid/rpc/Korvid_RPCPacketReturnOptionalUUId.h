#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// ({uuid}) or (nil).
class RPCPacketReturnOptionalUUId final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalUUId, "ReturnOptionalUUId",
                               "802c0876-571a-4844-aa47-5344d808b9ce", std::optional<UUId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
