#pragma once

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class ServiceRemoteAttachmentFunctionPool;
class ServiceRemoteFunctionPool;

// The service description a service host answers CallService with: its
// definitions (no presence flag, so never null: refused when encoding), its
// function pools and its attachment function pools. Every type of every
// prototype is read against the definitions read first from the same packet.
// Traced by its name alone.
//
// Pool record: uuid, name, documentation, the count of functions, then per
// function its documentation and prototype (an attachment function has its
// isMutable flag first). Prototype record: name, the count of parameters, per
// parameter its name and type, then the return type.
class RPCPacketReturnService final
    : public RPCPacketFieldsOf<RPCPacketReturnService, "ReturnService", "270c8bed-be84-40f1-b977-b2969f94c28b",
                               std::shared_ptr<Definitions>, std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>,
                               std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>> {
public:
    using RPCPacketFieldsOf::RPCPacketFieldsOf;
    const std::shared_ptr<Definitions>& definitions() const { return field<0>(); }
    const std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>& functionPools() const { return field<1>(); }
    const std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>& attachmentFunctionPools() const {
        return field<2>();
    }

    void encode(const std::shared_ptr<StreamWriting>& writer) const override;
    static std::shared_ptr<RPCPacket> decode(const std::shared_ptr<StreamReading>& reader);
};

} // namespace Korvid
