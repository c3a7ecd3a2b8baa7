#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBlob.h"

namespace Korvid {

// CallBlobRead(rowId=-5, size=0).
class RPCPacketCallBlobRead final : public RPCPacketOf<RPCPacketCallBlobRead, "CallBlobRead",
                                                       "35a21530-bc00-43b0-a838-8dd9c8447d32", int64_t, uint64_t> {
public:
    using Reply = RPCPacketReturnBlob;
    using RPCPacketOf::RPCPacketOf;
    int64_t rowId() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    std::string representation() const override {
        return name() + "(rowId=" + std::to_string(rowId()) + ", size=" + std::to_string(size()) + ")";
    }
};

} // namespace Korvid
