#pragma once

// A request of the service protocol.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnService.h"

namespace Korvid {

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
