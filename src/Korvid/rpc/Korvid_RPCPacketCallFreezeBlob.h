#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// CallFreezeBlob(blobId=<hex>).
class RPCPacketCallFreezeBlob final
    : public RPCPacketOf<RPCPacketCallFreezeBlob, "CallFreezeBlob", "8a55f1bc-46c6-4116-a539-95c846518a3d", BlobId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override { return name() + "(blobId=" + blobId().encoded() + ")"; }
};

} // namespace Korvid
