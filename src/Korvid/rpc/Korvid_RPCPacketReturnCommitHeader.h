#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class RPCPacketReturnCommitHeader final
    : public RPCPacketReturnOf<RPCPacketReturnCommitHeader, "ReturnCommitHeader",
                               "3cbf3294-6bb9-4265-8172-fc7af62f1d09", std::shared_ptr<CommitHeader>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
