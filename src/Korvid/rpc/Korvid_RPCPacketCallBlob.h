#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnOptionalBlob.h"

namespace Korvid {

// CallBlob(<hex>).
class RPCPacketCallBlob final
    : public RPCPacketOf<RPCPacketCallBlob, "CallBlob", "68422c3c-5687-4613-ba55-858d84db51d7", BlobId> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override { return representationBlobId(blobId()); }
};

} // namespace Korvid
