#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// has: CallAttachmentGettingHas(a.RId={a}, k.Id={i}, k.RId={c}).
class RPCPacketCallAttachmentGettingHas final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingHas, "CallAttachmentGettingHas",
                         "5877564d-131e-42dc-b2e2-2fdc51f37739", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + ")";
    }
};

} // namespace Korvid
