// The size errors of RPC messages: too large, an empty payload, a reply larger than its request allows, no room.
#include "Korvid_RPCMessageErrors.h"

namespace Korvid::RPCMessageErrors {

// The limit is passed in, so the text shows the bound the caller compared with.
Error messageTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t limit) {
    return Error::make(component, domain, Code::messageTooLarge,
                       "message size " + std::to_string(size) + " is greater than " + std::to_string(limit) + " [" +
                           operation + "].");
}

// Takes no size, since checkSize raises it for 0 alone.
Error emptyPayload(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::emptyPayload,
                       "the message announces an empty payload [" + operation + "].");
}

// The reader raises this for a prefix that passed checkSize but exceeds the limit set through
// limitNext: with a limit of 100, 101 raises it and 100 does not.
Error replyTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t limit) {
    return Error::make(component, domain, Code::replyTooLarge,
                       "the reply announces " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(limit) + " its request allows [" + operation + "].");
}

// Here size is the whole announced payload, not the room asked for, and received counts payload
// bytes without the prefix.
Error noRoom(const std::string& component, const std::string& operation, uint64_t size, uint64_t received) {
    return Error::make(component, domain, Code::noRoom,
                       "no room for a message of " + std::to_string(size) + " bytes, " + std::to_string(received) +
                           " of them received [" + operation + "].");
}

} // namespace Korvid::RPCMessageErrors
