#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnValue.h"

namespace Korvid {

// get, answered with the optional document. The concept id shows twice:
// CallAttachmentGettingGet(a.RId={a}, k.Id={i}, k.RId={c}, cID={c}).
class RPCPacketCallAttachmentGettingGet final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingGet, "CallAttachmentGettingGet",
                         "8b310ffe-54c8-4653-aebd-1e7f8c724a60", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override {
        return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + idText("cID", key().conceptRuntimeId) +
               ")";
    }
};

} // namespace Korvid
