#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallDeleteCommit(<hex>).
class RPCPacketCallDeleteCommit final : public RPCPacketOf<RPCPacketCallDeleteCommit, "CallDeleteCommit",
                                                           "2be08c62-343b-478c-b59b-4b6e5c754fc9", CommitId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
