#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnUUId.h"

namespace Korvid {

// CallBlobStreamCreate(blobLayout=float-3, size=N).
class RPCPacketCallBlobStreamCreate final
    : public RPCPacketOf<RPCPacketCallBlobStreamCreate, "CallBlobStreamCreate", "2e082567-667f-4aff-8bf5-acb870ba7fac",
                         BlobLayout, uint64_t> {
public:
    using Reply = RPCPacketReturnUUId;
    using RPCPacketOf::RPCPacketOf;
    const BlobLayout& blobLayout() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    std::string representation() const override { return representationBlobLayout(blobLayout(), size()); }
};

} // namespace Korvid
