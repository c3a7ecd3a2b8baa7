#pragma once

// A document request of a flat database; its key and document are never
// shown in trace texts. The comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// del: CallDelInAttachment({attachment}).
class RPCPacketCallDelInAttachment final : public RPCPacketOf<RPCPacketCallDelInAttachment, "CallDelInAttachment",
                                                              "59bfaf69-26c7-496a-aac7-18829818a668", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override { return representationUUId(attachmentRuntimeId()); }
};

} // namespace Korvid
