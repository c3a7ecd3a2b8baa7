#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// CallCommitExists(<hex>).
class RPCPacketCallCommitExists final : public RPCPacketOf<RPCPacketCallCommitExists, "CallCommitExists",
                                                           "534724df-b006-4173-815f-f0e1369bcbfe", CommitId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override { return representationCommitId(commitId()); }
};

} // namespace Korvid
