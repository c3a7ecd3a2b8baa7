#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// diff: as RPCPacketCallAttachmentMutatingSet, then ", rec=1" or ", rec=0".
class RPCPacketCallAttachmentMutatingDiff final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingDiff, "CallAttachmentMutatingDiff",
                         "4fcd2558-3051-47fa-965d-9b57535a03c2", UUId, RPCKey, Blob, Blob, bool> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& typeBlob() const { return field<2>(); }
    const Blob& valueBlob() const { return field<3>(); }
    bool recursive() const { return field<4>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
               bytesText("vb", valueBlob()) + ", rec=" + (recursive() ? "1" : "0") + ")";
    }
};

} // namespace Korvid
