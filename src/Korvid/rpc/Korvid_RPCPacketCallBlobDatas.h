#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfBlobData.h"

namespace Korvid {

// CallBlobDatas(count=N).
class RPCPacketCallBlobDatas final : public RPCPacketOf<RPCPacketCallBlobDatas, "CallBlobDatas",
                                                        "35b34bef-c28d-40c3-9b95-92141e956987", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnVectorOfBlobData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override { return representationCount(blobIds().size()); }
};

} // namespace Korvid
