/*
 * Checks a payload's size against the allowed range and converts it to and from the length bytes
 * sent ahead of it.
 */
#include "Korvid_RPCMessage.h"

#include "Korvid_RPCMessageErrors.h"

namespace Korvid {

void RPCMessage::checkSize(const std::string& component, const std::string& operation, uint64_t size) {
    if (size == 0)
        throw RPCMessageErrors::emptyPayload(component, operation);
    if (size > maximumSize)
        throw RPCMessageErrors::messageTooLarge(component, operation, size, maximumSize);
}

void RPCMessage::writePrefix(uint8_t* prefix, uint64_t size) {
    for (int i = 7; i >= 0; --i) {
        // The cast keeps the lowest byte, so filling runs backwards: 258 leaves 2 in prefix[7],
        // then 1 in prefix[6].
        prefix[i] = static_cast<uint8_t>(size);
        size >>= 8;
    }
}

uint64_t RPCMessage::readPrefix(const uint8_t* prefix) {
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size = (size << 8) | prefix[i];
    return size;
}

} // namespace Korvid
