#pragma once

// Sockets for the transport tests: a temporary folder for UNIX paths, a
// connected pair, and a listening TCP socket on 127.0.0.1 with a free port.
// Every wait of these tests is bounded.

#include "Korvid_Socket.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace KorvidTest {

// Two connected UNIX stream sockets. A receive waits 10 seconds at most, so
// a test whose peer never sends fails instead of hanging.
inline std::pair<std::shared_ptr<Korvid::Socket>, std::shared_ptr<Korvid::Socket>> socketPair() {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        ADD_FAILURE() << "socketpair failed";
    const timeval limit{10, 0};
    for (int fd : fds)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return {std::make_shared<Korvid::Socket>(fds[0], AF_UNIX, "Socket(pair-a)"),
            std::make_shared<Korvid::Socket>(fds[1], AF_UNIX, "Socket(pair-b)")};
}

// The port of a TCP socket's local address.
inline std::string portOf(const Korvid::Socket& socket) {
    const std::string name = socket.sockname();
    return name.substr(name.rfind(':') + 1);
}

// A listening TCP socket on 127.0.0.1 and a port the kernel chose.
inline std::shared_ptr<Korvid::Socket> listeningLoopback(int backlog = 16) {
    auto socket = Korvid::Socket::createPassiveInet("127.0.0.1", "0");
    socket->listen(backlog);
    return socket;
}

// A loopback port nothing listens on: bound a moment, then released.
inline std::string freeLoopbackPort() {
    auto socket = Korvid::Socket::createPassiveInet("127.0.0.1", "0");
    return portOf(*socket);
}

} // namespace KorvidTest
