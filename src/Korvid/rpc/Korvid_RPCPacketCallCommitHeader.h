#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnCommitHeader.h"

namespace Korvid {

// CallCommitHeader(<hex>).
class RPCPacketCallCommitHeader final : public RPCPacketOf<RPCPacketCallCommitHeader, "CallCommitHeader",
                                                           "4490628e-bf12-41da-bf6d-8e0ea8ed931f", CommitId> {
public:
    using Reply = RPCPacketReturnCommitHeader;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
