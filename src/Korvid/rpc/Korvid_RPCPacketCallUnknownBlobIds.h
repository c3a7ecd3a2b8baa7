#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfBlobId.h"

namespace Korvid {

// CallUnknownBlobIds(count=N).
class RPCPacketCallUnknownBlobIds final : public RPCPacketOf<RPCPacketCallUnknownBlobIds, "CallUnknownBlobIds",
                                                             "56f20d5f-bf61-4dea-abf2-398fdac2ed58", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override { return representationCount(blobIds().size()); }
};

} // namespace Korvid
