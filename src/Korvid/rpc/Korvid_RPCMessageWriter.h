#pragma once

#include "Korvid_Blob.h"
#include "Korvid_Socket.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {

// Sends one message: the size is checked (operation "send") before any byte
// leaves, then the prefix and the payload go out from where they lie, in one
// gathering send, so a small message is one segment and a large payload is
// not copied.
class RPCMessageWriter {
public:
    explicit RPCMessageWriter(std::shared_ptr<Socket> socket);

    static std::shared_ptr<RPCMessageWriter> make(std::shared_ptr<Socket> socket);

    // Returns the payload's byte count.
    uint64_t send(const Blob& payload);
    // One message whose payload is the two parts back to back.
    void sendParts(const Blob& first, const Blob& second);
    // The same over raw ranges.
    void sendParts(const uint8_t* first, uint64_t firstSize, const uint8_t* second, uint64_t secondSize);
    // One message whose payload is the parts back to back.
    void sendParts(const Socket::Part* parts, uint64_t count);
    // What a send of a payload of `size` bytes raises before any byte
    // leaves (messageTooLarge above RPCMessage::maximumSize); nothing when
    // it may go.
    static void checkSize(uint64_t size);

private:
    std::shared_ptr<Socket> _socket;
};

} // namespace Korvid
