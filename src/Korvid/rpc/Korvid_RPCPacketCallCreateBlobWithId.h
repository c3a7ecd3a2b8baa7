#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// createBlob: CallCreateBlobWithId(blobId=<hex>, blobLayout=float-3,
// size=<bytes of data>).
class RPCPacketCallCreateBlobWithId final
    : public RPCPacketOf<RPCPacketCallCreateBlobWithId, "CallCreateBlobWithId", "582ad65a-c637-4d28-8583-de843c0105d4",
                         BlobId, BlobLayout, Blob> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const BlobLayout& blobLayout() const { return field<1>(); }
    const Blob& data() const { return field<2>(); }
    std::string representation() const override {
        return representationBlobIdLayout(blobId(), blobLayout(), data().size());
    }
};

} // namespace Korvid
