#pragma once

#include <cstdint>

namespace Korvid {

// What RPCConnection::pollMessage found within its timeout.
enum class RPCPollResult : int32_t {
    Ready = 0,   // one whole message is buffered
    Timeout = 1, // nothing arrived within the timeout
    Closed = 2,  // the peer closed the connection
};

} // namespace Korvid
