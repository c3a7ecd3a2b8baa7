#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfCommitId.h"

namespace Korvid {

// CallChildrenCommitIds(<hex>).
class RPCPacketCallChildrenCommitIds final : public RPCPacketOf<RPCPacketCallChildrenCommitIds, "CallChildrenCommitIds",
                                                                "47778c09-18f5-4e6e-b62d-c0ed01639e81", CommitId> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
