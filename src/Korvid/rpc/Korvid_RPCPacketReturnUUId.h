#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// ({uuid}).
class RPCPacketReturnUUId final
    : public RPCPacketReturnOf<RPCPacketReturnUUId, "ReturnUUId", "eaf77e55-8613-4495-968d-c52ee5d2ee62", UUId> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
