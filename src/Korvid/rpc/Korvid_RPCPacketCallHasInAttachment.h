#pragma once

// A document request of a flat database; its key and document are never
// shown in trace texts. The comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// has: CallHasInAttachment({attachment}).
class RPCPacketCallHasInAttachment final : public RPCPacketOf<RPCPacketCallHasInAttachment, "CallHasInAttachment",
                                                              "c3b724b3-68c9-4a86-90f9-e8ddb5c2ea23", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override { return representationUUId(attachmentRuntimeId()); }
};

} // namespace Korvid
