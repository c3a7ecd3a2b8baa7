#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class RPCPacketReturnCommitData final
    : public RPCPacketReturnOf<RPCPacketReturnCommitData, "ReturnCommitData", "49fab78b-29d4-424e-bbb3-b0dbcf89efd2",
                               std::shared_ptr<CommitData>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
