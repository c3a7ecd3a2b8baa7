#pragma once

// A document request of a flat database; its key and document are never
// shown in trace texts. The comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnOptionalBlob.h"

namespace Korvid {

// get, answered with the encoded document. CallGetInAttachment({attachment}).
class RPCPacketCallGetInAttachment final : public RPCPacketOf<RPCPacketCallGetInAttachment, "CallGetInAttachment",
                                                              "192b4990-0908-4ef4-9a82-1671851a07de", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override { return representationUUId(attachmentRuntimeId()); }
};

} // namespace Korvid
