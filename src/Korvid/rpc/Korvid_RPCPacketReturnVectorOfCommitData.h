#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnVectorOfCommitData final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfCommitData, "ReturnVectorOfCommitData",
                               "61848ea0-be00-421e-a0d0-555554cb13fe", std::vector<std::shared_ptr<CommitData>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
