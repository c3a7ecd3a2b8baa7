#pragma once

#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <string>

// The protocol errors, raised under the component the caller gives. A kind
// is written braced: "{" + its 36 lower-case characters + "}".
namespace Korvid::RPCProtocolErrors {

inline const std::string domain = "RPCProtocolErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    packetIdAlreadyRegistered = 0,
    unknownPacketId = 1,
    unexpectedReturnPacket = 10,
    unexpectedReturnPacketId = 11,
};

// Code 0: "packet ID {kind} is already registered in protocol <p> [<p>]."
Error packetIdAlreadyRegistered(const std::string& component, const std::string& protocol, const UUId& kind);
// Code 1: "Unknown RPC packet ID {kind} [<operation>]."
Error unknownPacketId(const std::string& component, const std::string& operation, const UUId& kind);
// Code 10: "Expected return packet <expected>, got packet <received>."
Error unexpectedReturnPacket(const std::string& component, const std::string& received, const std::string& expected);
// Code 11: "Expected return packet <expected>, got packetId {kind}."
Error unexpectedReturnPacketId(const std::string& component, const UUId& received, const std::string& expected);

} // namespace Korvid::RPCProtocolErrors
