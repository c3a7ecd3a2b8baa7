#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (<text>).
class RPCPacketReturnString final : public RPCPacketReturnOf<RPCPacketReturnString, "ReturnString",
                                                             "a0af999c-566a-4e99-9530-fc27172eaaee", std::string> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
