#pragma once

#include <cstdint>
#include <memory>

namespace Korvid {

class RPCPacket;

// One client exchange, as RPCConnection::call fills it; the byte counts are
// payload sizes, without the 8-byte prefix.
struct RPCCallTrace {
    std::shared_ptr<RPCPacket> request;
    uint64_t bytesSent = 0;
    std::shared_ptr<RPCPacket> reply;
    uint64_t bytesReceived = 0;
};

} // namespace Korvid
