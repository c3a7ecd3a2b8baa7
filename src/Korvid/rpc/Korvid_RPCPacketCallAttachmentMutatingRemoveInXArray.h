#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// removeInXArray: (…, pb=n, po={position}).
class RPCPacketCallAttachmentMutatingRemoveInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingRemoveInXArray, "CallAttachmentMutatingRemoveInXArray",
                         "b58e58c1-9591-46a6-be03-fac6063862ad", UUId, RPCKey, Blob, UUId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& position() const { return field<3>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
               idText("po", position()) + ")";
    }
};

} // namespace Korvid
