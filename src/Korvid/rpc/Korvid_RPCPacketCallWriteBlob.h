#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallWriteBlob(blobId=<hex>, size=<bytes of data>, offset=M).
class RPCPacketCallWriteBlob final
    : public RPCPacketOf<RPCPacketCallWriteBlob, "CallWriteBlob", "52554730-81dc-486e-954b-44d0794d1717", BlobId, Blob,
                         uint64_t> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const Blob& data() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override { return representationBlobIdRange(blobId(), data().size(), offset()); }
};

} // namespace Korvid
