#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// insertInXArray: the new element goes before `beforePosition`
// and takes `newPosition`. (…, pb=n, bp={before}, np={new}, tb=n, vb=n).
class RPCPacketCallAttachmentMutatingInsertInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingInsertInXArray, "CallAttachmentMutatingInsertInXArray",
                         "37e5f831-7e8c-4f35-ac9e-db596cd699f8", UUId, RPCKey, Blob, UUId, UUId, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& beforePosition() const { return field<3>(); }
    const UUId& newPosition() const { return field<4>(); }
    const Blob& typeBlob() const { return field<5>(); }
    const Blob& valueBlob() const { return field<6>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
               idText("bp", beforePosition()) + idText("np", newPosition()) + bytesText("tb", typeBlob()) +
               bytesText("vb", valueBlob()) + ")";
    }
};

} // namespace Korvid
