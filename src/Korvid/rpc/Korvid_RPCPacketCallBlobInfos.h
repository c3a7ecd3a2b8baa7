#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfBlobInfo.h"

namespace Korvid {

// CallBlobInfos(count=N).
class RPCPacketCallBlobInfos final : public RPCPacketOf<RPCPacketCallBlobInfos, "CallBlobInfos",
                                                        "737a7dd1-9e8a-41ef-8e20-087e70d2aef0", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnVectorOfBlobInfo;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override { return representationCount(blobIds().size()); }
};

} // namespace Korvid
