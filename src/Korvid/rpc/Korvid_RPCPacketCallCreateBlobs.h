#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnSetOfBlobId.h"

namespace Korvid {

// A null entry travels as its flag alone and comes back
// null. CallCreateBlobs(count=N), null entries counted.
class RPCPacketCallCreateBlobs final
    : public RPCPacketOf<RPCPacketCallCreateBlobs, "CallCreateBlobs", "fabdf065-e34e-4481-84c4-db1c89d4a917",
                         std::vector<std::shared_ptr<BlobData>>> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
    using RPCPacketOf::RPCPacketOf;
    const std::vector<std::shared_ptr<BlobData>>& blobDatas() const { return field<0>(); }
    std::string representation() const override { return representationCount(blobDatas().size()); }
};

} // namespace Korvid
