#pragma once

// A request of the service protocol.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnValue.h"

namespace Korvid {

// One function of a function pool. The arguments are one
// vector<any> value encoded with the connection's value codec.
class RPCPacketCallFunction final
    : public RPCPacketOf<RPCPacketCallFunction, "CallFunction", "29edfd8a-390f-44d2-aa66-552a560bd2ba", UUId,
                         std::string, Blob> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& poolId() const { return field<0>(); }
    const std::string& functionName() const { return field<1>(); }
    const Blob& argumentsBlob() const { return field<2>(); }
};

} // namespace Korvid
