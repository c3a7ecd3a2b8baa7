#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Socket;

// How every remote client factory opens its socket: SIGPIPE blocked for the
// calling thread (a send to a vanished peer then fails with an error instead
// of ending the process); TCP connects within 2 seconds with TCP_NODELAY on.
class RemoteClientSocket {
public:
    RemoteClientSocket() = delete;

    static std::shared_ptr<Socket> connect(const std::string& host, const std::string& service);
    static std::shared_ptr<Socket> connectLocal(const std::string& path);
};

} // namespace Korvid
