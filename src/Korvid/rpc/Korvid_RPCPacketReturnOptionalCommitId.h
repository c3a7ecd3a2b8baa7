#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (<hex>) or (nil).
class RPCPacketReturnOptionalCommitId final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalCommitId, "ReturnOptionalCommitId",
                               "b34c6b42-b9c4-4154-999a-8bd19312fba4", std::optional<CommitId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
