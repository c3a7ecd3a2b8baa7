#pragma once

// A document request of a flat database; its key and document are never
// shown in trace texts. The comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfKey.h"

namespace Korvid {

// keys: CallKeysInAttachment({attachment}).
class RPCPacketCallKeysInAttachment final : public RPCPacketOf<RPCPacketCallKeysInAttachment, "CallKeysInAttachment",
                                                               "3c5cb735-928e-4e80-bc46-954dc87cd52b", UUId> {
public:
    using Reply = RPCPacketReturnVectorOfKey;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    std::string representation() const override { return representationUUId(attachmentRuntimeId()); }
};

} // namespace Korvid
