#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnValue.h"

namespace Korvid {

// keys: CallAttachmentGettingKeys(a.RId={a}).
class RPCPacketCallAttachmentGettingKeys final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingKeys, "CallAttachmentGettingKeys",
                         "691e5c6e-6bf9-4152-845b-71cef28afb3b", UUId> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    std::string representation() const override {
        return name() + "(a.RId=" + attachmentRuntimeId().bracedRepresentation() + ")";
    }
};

} // namespace Korvid
