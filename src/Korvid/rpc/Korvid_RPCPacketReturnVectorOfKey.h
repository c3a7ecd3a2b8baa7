#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnVectorOfKey final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfKey, "ReturnVectorOfKey", "512304cd-5a9e-4fcd-84ff-959182206c7f",
                               std::vector<RPCKey>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
