#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfCommitId.h"

namespace Korvid {

// CallNephewCommitIds(<hex>).
class RPCPacketCallNephewCommitIds final : public RPCPacketOf<RPCPacketCallNephewCommitIds, "CallNephewCommitIds",
                                                              "31916f86-d3e3-4b08-b1a6-9b3ed7b5b899", CommitId> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
