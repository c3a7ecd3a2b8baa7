#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// no field.
class RPCPacketReturnVoid final
    : public RPCPacketOf<RPCPacketReturnVoid, "ReturnVoid", "2849cd83-ba8d-4619-9bd5-0100ed1d52f7"> {};

} // namespace Korvid
