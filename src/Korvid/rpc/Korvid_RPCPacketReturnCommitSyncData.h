#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class RPCPacketReturnCommitSyncData final
    : public RPCPacketReturnOf<RPCPacketReturnCommitSyncData, "ReturnCommitSyncData",
                               "a5118032-425a-4f13-b7a6-43d7fa991e00", std::shared_ptr<CommitSyncData>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
