#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// The flat database's delBlob. CallDelBlob(<hex>).
class RPCPacketCallDelBlob final
    : public RPCPacketOf<RPCPacketCallDelBlob, "CallDelBlob", "35c18953-7e46-49d7-9412-2497d9ba8c38", BlobId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override { return representationBlobId(blobId()); }
};

} // namespace Korvid
