#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBlob.h"

namespace Korvid {

// Size before offset, on the wire and in the text:
// CallReadBlob(blobId=<hex>, size=N, offset=M).
class RPCPacketCallReadBlob final
    : public RPCPacketOf<RPCPacketCallReadBlob, "CallReadBlob", "33662ad9-ec6b-4cf1-a480-8af4fd02e77b", BlobId,
                         uint64_t, uint64_t> {
public:
    using Reply = RPCPacketReturnBlob;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override { return representationBlobIdRange(blobId(), size(), offset()); }
};

} // namespace Korvid
