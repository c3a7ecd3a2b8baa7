#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// one value encoded beforehand; (size=N).
class RPCPacketReturnValue final
    : public RPCPacketReturnOf<RPCPacketReturnValue, "ReturnValue", "95b9d325-600b-4955-8318-8e9434de16ac", Blob> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
