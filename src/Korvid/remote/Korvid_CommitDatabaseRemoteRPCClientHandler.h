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
    static std::shared_ptr<CommitDatabaseRemoteRPCClientHandler>
    make(std::shared_ptr<Socket> socket, std::shared_ptr<CommitDatabasing> database,
         std::shared_ptr<Cancelation> cancelation, int32_t timeout);
    // The same for a database still to be opened (a file that was busy as
    // the client connected): `open` gives it at the first request that
    // needs it, and after a busy file again at the next one.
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
