#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// CallCreateZeroBlob(blobId=<hex>, blobLayout=float-3, size=N).
class RPCPacketCallCreateZeroBlob final
    : public RPCPacketOf<RPCPacketCallCreateZeroBlob, "CallCreateZeroBlob", "cb0e4108-87c8-43a7-9952-0310038a5f68",
                         BlobId, BlobLayout, uint64_t> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const BlobLayout& blobLayout() const { return field<1>(); }
    uint64_t size() const { return field<2>(); }
    std::string representation() const override { return representationBlobIdLayout(blobId(), blobLayout(), size()); }
};

} // namespace Korvid
