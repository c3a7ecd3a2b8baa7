#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallBlobStreamClose(streamId={uuid}, blobId=<hex>).
class RPCPacketCallBlobStreamClose final : public RPCPacketOf<RPCPacketCallBlobStreamClose, "CallBlobStreamClose",
                                                              "b1357c29-31e8-4d97-b375-6964b1d0c9fa", UUId, BlobId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    const BlobId& blobId() const { return field<1>(); }
    std::string representation() const override {
        return name() + "(streamId=" + streamId().bracedRepresentation() + ", blobId=" + blobId().encoded() + ")";
    }
};

} // namespace Korvid
