#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnCommitData.h"

namespace Korvid {

// CallCommitData(<hex>).
class RPCPacketCallCommitData final
    : public RPCPacketOf<RPCPacketCallCommitData, "CallCommitData", "d50b10a1-28d1-4461-bdac-61569b5c5e8b", CommitId> {
public:
    using Reply = RPCPacketReturnCommitData;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
