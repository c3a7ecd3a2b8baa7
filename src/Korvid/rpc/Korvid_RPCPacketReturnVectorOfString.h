#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnVectorOfString final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfString, "ReturnVectorOfString",
                               "667205eb-1a75-4a6d-bb6e-c0065c42af94", std::vector<std::string>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
