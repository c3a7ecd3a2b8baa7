// Turns a received reply into the call's result: rethrows a carried error, refuses a reply of another class.
#include "Korvid_RPCSideClientCall.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocolErrors.h"

namespace Korvid {

namespace {

const std::string kRPCSideClientCallComponent = "Korvid.RPCSideClientCall";

} // namespace

std::shared_ptr<RPCPacketThrowError> RPCSideClientCall::asThrowError(const std::shared_ptr<RPCPacket>& reply) {
    return std::dynamic_pointer_cast<RPCPacketThrowError>(reply);
}

void RPCSideClientCall::refuse(const std::shared_ptr<RPCPacket>& reply, const char* expected) {
    if (!reply)
        throw ContainerErrors::unexpectedNullValue(kRPCSideClientCallComponent, expected);
    if (auto error = asThrowError(reply))
        throw Error(error->error());
    throw RPCProtocolErrors::unexpectedReturnPacket(kRPCSideClientCallComponent, reply->name(), expected);
}

} // namespace Korvid
