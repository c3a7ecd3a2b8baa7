#pragma once

// The requests of the service protocol besides the attachment calls, and the
// one request of the database protocol that nothing sends. All four service
// packets (with RPCPacketReturnService) are traced by their names alone.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturns.h"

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

// Registered in "RemoteDatabasing"; no operation sends it.
class RPCPacketCallGetDatabase final
    : public RPCPacketOf<RPCPacketCallGetDatabase, "CallGetDatabase", "f32fae45-e777-41c9-bead-5472b3f85fbc"> {};

// Opens a service connection with the client's definitions.
// The definitions travel without a presence flag, so a null one is refused
// when encoding (ContainerErrors, "Korvid.RPCPacketCallService").
class RPCPacketCallService final
    : public RPCPacketOf<RPCPacketCallService, "CallService", "7604dd0d-2460-461b-b98c-0816b80324d7",
                         std::shared_ptr<Definitions>> {
public:
    using Reply = RPCPacketReturnService;
    using RPCPacketOf::RPCPacketOf;
    const std::shared_ptr<Definitions>& definitions() const { return field<0>(); }

    void encode(const std::shared_ptr<StreamWriting>& writer) const override;
    static std::shared_ptr<RPCPacket> decode(const std::shared_ptr<StreamReading>& reader);
};

} // namespace Korvid
