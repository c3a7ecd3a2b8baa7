/*
 * Opens a client socket over TCP or a local path and sets it up before the caller gets it.
 */
#include "Korvid_RemoteClientSocket.h"

#include "Korvid_Socket.h"

namespace Korvid {

std::shared_ptr<Socket> RemoteClientSocket::connect(const std::string& host, const std::string& service) {
    auto socket = Socket::connect(host, service, 2);
    Socket::blockSigPipe(true);
    // Small requests go out at once instead of waiting to be merged with later ones.
    socket->setNoDelay(true);
    return socket;
}

std::shared_ptr<Socket> RemoteClientSocket::connectLocal(const std::string& path) {
    auto socket = Socket::connectLocal(path);
    Socket::blockSigPipe(true);
    return socket;
}

} // namespace Korvid
