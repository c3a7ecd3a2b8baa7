#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// held by value, no presence flag.
class RPCPacketReturnDefinitionsExtendInfo final
    : public RPCPacketReturnOf<RPCPacketReturnDefinitionsExtendInfo, "ReturnDefinitionsExtendInfo",
                               "a440a17e-bac4-4d92-917a-7b234b7a9514", DefinitionsExtendInfo> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
