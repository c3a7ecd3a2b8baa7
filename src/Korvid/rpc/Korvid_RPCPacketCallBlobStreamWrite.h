#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallBlobStreamWrite(streamId={uuid}, size=<bytes of data>, offset=M).
class RPCPacketCallBlobStreamWrite final
    : public RPCPacketOf<RPCPacketCallBlobStreamWrite, "CallBlobStreamWrite", "6b2bc841-475f-45f4-8acb-d396eae19be6",
                         UUId, Blob, uint64_t> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    const Blob& data() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override {
        return name() + "(streamId=" + streamId().bracedRepresentation() + ", size=" + std::to_string(data().size()) +
               ", offset=" + std::to_string(offset()) + ")";
    }
};

} // namespace Korvid
