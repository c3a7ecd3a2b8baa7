#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBlobInfo.h"

namespace Korvid {

// CallBlobInfo(<hex>).
class RPCPacketCallBlobInfo final
    : public RPCPacketOf<RPCPacketCallBlobInfo, "CallBlobInfo", "9726c7c8-f7a6-4d62-8a57-14a0bd12d241", BlobId> {
public:
    using Reply = RPCPacketReturnBlobInfo;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override { return representationBlobId(blobId()); }
};

} // namespace Korvid
