#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// set: CallAttachmentMutatingSet(a.RId=.., k.Id=.., k.RId=.., tb=n, vb=n).
class RPCPacketCallAttachmentMutatingSet final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingSet, "CallAttachmentMutatingSet",
                         "2c1caa68-5055-4f3c-9a7a-2ac5dbb11d50", UUId, RPCKey, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& typeBlob() const { return field<2>(); }
    const Blob& valueBlob() const { return field<3>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
               bytesText("vb", valueBlob()) + ")";
    }
};

} // namespace Korvid
