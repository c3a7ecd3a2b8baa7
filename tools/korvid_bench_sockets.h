#pragma once

// Raw socket transfers of the benchmark programs: the peers korvid's wire
// is measured next to.

#include <cstdint>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/types.h>

inline void sendAll(int descriptor, const uint8_t* data, uint64_t size) {
    while (size > 0) {
        const ssize_t n = ::send(descriptor, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("send failed");
        data += n;
        size -= static_cast<uint64_t>(n);
    }
}

// False when the peer closed first.
inline bool recvAll(int descriptor, uint8_t* data, uint64_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(descriptor, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<uint64_t>(n);
    }
    return true;
}
