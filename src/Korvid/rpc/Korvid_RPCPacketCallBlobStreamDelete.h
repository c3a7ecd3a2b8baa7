#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallBlobStreamDelete(streamId={uuid}).
class RPCPacketCallBlobStreamDelete final : public RPCPacketOf<RPCPacketCallBlobStreamDelete, "CallBlobStreamDelete",
                                                               "59846c5f-2689-4283-8f27-6632f5f1398f", UUId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    std::string representation() const override {
        return name() + "(streamId=" + streamId().bracedRepresentation() + ")";
    }
};

} // namespace Korvid
