#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class Cancelation;
class CommitDatabaseRemoteRPCSideServer;
class CommitDatabasing;
class Logging;
class Socket;

// One accepted client of the commit database server: names the peer in its
// log lines, runs the request loop and closes the socket afterwards.
class CommitDatabaseRemoteRPCClientHandler {
public:
    CommitDatabaseRemoteRPCClientHandler(std::shared_ptr<Socket> socket,
                                         std::shared_ptr<CommitDatabaseRemoteRPCSideServer> sideServer,
                                         std::string peerName);
    // On the client thread, so the side server's signal mask applies to it.
    // `open` gives the client's database; the side server calls it as it is
    // made, and after a busy file again at the next request that needs it.
    static std::shared_ptr<CommitDatabaseRemoteRPCClientHandler>
    make(std::shared_ptr<Socket> socket, std::function<std::shared_ptr<CommitDatabasing>()> open,
         std::shared_ptr<Cancelation> cancelation, int32_t timeout);

    // "Loop Started", the loop, the close, "Loop Ended"; an exception that
    // ends the loop is logged at warning level first. Never throws.
    void run(const std::shared_ptr<Logging>& logger);
    void cleanup(const std::shared_ptr<Logging>& logger);
    // Info level, "[" peer "]:" + message.
    void log(const std::string& message, const std::shared_ptr<Logging>& logger) const;

    const std::string& peerName() const { return _peerName; }
    const std::shared_ptr<CommitDatabaseRemoteRPCSideServer>& sideServer() const { return _sideServer; }

private:
    std::shared_ptr<Socket> _socket;
    std::shared_ptr<CommitDatabaseRemoteRPCSideServer> _sideServer;
    std::string _peerName;
};

} // namespace Korvid
