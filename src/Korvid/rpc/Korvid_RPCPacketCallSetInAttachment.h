#pragma once

// A document request of a flat database; its key and document are never
// shown in trace texts. The comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// set: `data` is the document encoded with the database's codec.
// CallSetInAttachment({attachment}).
class RPCPacketCallSetInAttachment final
    : public RPCPacketOf<RPCPacketCallSetInAttachment, "CallSetInAttachment", "65d59112-2473-43d2-869e-4425d55bfed8",
                         UUId, RPCKey, Blob> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& data() const { return field<2>(); }
    std::string representation() const override { return representationUUId(attachmentRuntimeId()); }
};

} // namespace Korvid
