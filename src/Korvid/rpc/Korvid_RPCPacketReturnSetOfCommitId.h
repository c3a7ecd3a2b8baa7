#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnSetOfCommitId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfCommitId, "ReturnSetOfCommitId",
                               "6beb8e29-308b-484d-9306-237e1b405ee7", std::set<CommitId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
