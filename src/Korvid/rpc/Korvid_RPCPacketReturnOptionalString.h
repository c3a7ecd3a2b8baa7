#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (<text>) or (nil).
class RPCPacketReturnOptionalString final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalString, "ReturnOptionalString",
                               "c05107e7-2503-4f37-aa1e-02d8061b8d64", std::optional<std::string>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
