#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// updateInXArray: (…, pb=n, po={position}, tb=n, vb=n).
class RPCPacketCallAttachmentMutatingUpdateInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingUpdateInXArray, "CallAttachmentMutatingUpdateInXArray",
                         "c75fdc8e-395d-4ce5-bb7c-6952979cdb28", UUId, RPCKey, Blob, UUId, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& position() const { return field<3>(); }
    const Blob& typeBlob() const { return field<4>(); }
    const Blob& valueBlob() const { return field<5>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
               idText("po", position()) + bytesText("tb", typeBlob()) + bytesText("vb", valueBlob()) + ")";
    }
};

} // namespace Korvid
