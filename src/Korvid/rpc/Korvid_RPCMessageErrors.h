#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The size errors of RPC messages, raised under the caller's component.
namespace Korvid::RPCMessageErrors {

inline const std::string domain = "RPCMessageErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    messageTooLarge = 0,
    emptyPayload = 1,
    replyTooLarge = 2,
    noRoom = 3,
};

// Code 0: "message size <size> is greater than <limit> [<operation>]."
Error messageTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t limit);
// Code 1: "the message announces an empty payload [<operation>]."
Error emptyPayload(const std::string& component, const std::string& operation);
// Code 2: "the reply announces <size> bytes, more than the <limit> its request allows [<operation>]."
Error replyTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t limit);
// Code 3: "no room for a message of <size> bytes, <received> of them received [<operation>]."
Error noRoom(const std::string& component, const std::string& operation, uint64_t size, uint64_t received);

} // namespace Korvid::RPCMessageErrors
