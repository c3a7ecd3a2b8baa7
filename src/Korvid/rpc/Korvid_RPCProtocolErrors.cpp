// The protocol errors: a packet kind registered twice or unknown, a reply of the wrong class or kind.
#include "Korvid_RPCProtocolErrors.h"

namespace Korvid::RPCProtocolErrors {

// The error is returned, not thrown, so the caller throws it. The protocol name fills both places
// in the text: for a protocol P the message ends "in protocol P [P].".
Error packetIdAlreadyRegistered(const std::string& component, const std::string& protocol, const UUId& kind) {
    return Error::make(component, domain, Code::packetIdAlreadyRegistered,
                       "packet ID " + kind.bracedRepresentation() + " is already registered in protocol " + protocol +
                           " [" + protocol + "].");
}

// `operation` only ends up in the brackets, telling apart callers that meet the same unknown kind,
// such as "on" and "decode".
Error unknownPacketId(const std::string& component, const std::string& operation, const UUId& kind) {
    return Error::make(component, domain, Code::unknownPacketId,
                       "Unknown RPC packet ID " + kind.bracedRepresentation() + " [" + operation + "].");
}

// Both packets are plain strings, received first, while the text names the expected one first:
// swapped arguments would compile and give a misleading message.
Error unexpectedReturnPacket(const std::string& component, const std::string& received, const std::string& expected) {
    return Error::make(component, domain, Code::unexpectedReturnPacket,
                       "Expected return packet " + expected + ", got packet " + received + ".");
}

// Takes the received kind itself, so it needs no packet object or name.
Error unexpectedReturnPacketId(const std::string& component, const UUId& received, const std::string& expected) {
    return Error::make(component, domain, Code::unexpectedReturnPacketId,
                       "Expected return packet " + expected + ", got packetId " + received.bracedRepresentation() +
                           ".");
}

} // namespace Korvid::RPCProtocolErrors
