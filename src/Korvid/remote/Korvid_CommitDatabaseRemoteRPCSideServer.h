#pragma once

#include "Korvid_CommitDatabasing.h"
#include "Korvid_RPCSideServerStorage.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class Cancelation;
class Logging;
class RPCConnection;
class RPCPacket;
class Socket;
class StreamCodecInstancing;

// The request loop of one client of the commit database server, on that
// client's thread: waits for a request (watching the cancelation before each
// wait), decodes it, answers it from the client's own commit database and
// sends the reply. A hostile request and a reply too large for a message
// each get a ThrowError and the loop goes on. A broken frame, a message that
// does not decode and a failed send end the loop, unanswered. Made with an
// opener (for a file that was busy as the client connected), the database
// is opened by the first request that needs it (the ping and the transfer
// tests never do): a busy file is that request's answer and is tried again
// by the next one; any other failure is its answer, then the loop ends.
class CommitDatabaseRemoteRPCSideServer {
public:
    static const std::string component;

    enum WaitResult : int { Request = 0, TimedOut = 1, Stop = 2 };

    // Opens the client's database; what it throws is the open failure.
    // Called by the first request that needs the database, and again after
    // a busy file only.
    using Opener = std::function<std::shared_ptr<CommitDatabasing>()>;

    CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection,
                                      std::shared_ptr<CommitDatabasing> database,
                                      std::shared_ptr<Cancelation> cancelation, int32_t timeout);
    CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection, Opener opener,
                                      std::shared_ptr<Cancelation> cancelation, int32_t timeout);
    // Blocks SIGPIPE for the calling thread and sets TCP_NODELAY.
    static std::shared_ptr<CommitDatabaseRemoteRPCSideServer> make(std::shared_ptr<Socket> socket,
                                                                   std::shared_ptr<CommitDatabasing> database,
                                                                   std::shared_ptr<Cancelation> cancelation,
                                                                   int32_t timeout);
    static std::shared_ptr<CommitDatabaseRemoteRPCSideServer> make(std::shared_ptr<Socket> socket, Opener opener,
                                                                   std::shared_ptr<Cancelation> cancelation,
                                                                   int32_t timeout);

    // Until the cancelation, the peer's close, or an exception of the connection.
    void serve(const std::shared_ptr<Logging>& logger);
    // SQLite's busy file: a failure that a later try may not meet.
    static bool isBusy(const Error& error);
    // Why the opener failed, but for a busy file; null while it has not.
    const std::exception_ptr& openFailure() const { return _openFailure; }

    // One pass: false when the loop should stop (also once the reply to a
    // failed open is sent).
    bool serveOne(const std::shared_ptr<Logging>& logger);
    // A timeout of 0 or less waits without limit (and looks at the
    // cancelation only before the wait).
    int waitRequest(const std::shared_ptr<Cancelation>& cancelation, int32_t timeout);
    // The reply to one request; never throws for a failure of the database
    // or of its opening.
    std::shared_ptr<RPCPacket> _call(const std::shared_ptr<RPCPacket>& request) const;

    const std::shared_ptr<RPCConnection>& connection() const { return _connection; }

private:
    using Storage = RPCSideServerStorage<CommitDatabasing>;
    // From this many bytes of request and reply together, the pages of the
    // file an exchange mapped are given back after it.
    static constexpr uint64_t kMappedExchange = uint64_t(32) << 20;

    // The database, opened on first use.
    CommitDatabasing& database() const;
    void releaseMappedPages();
    // The handlers of the requests only the commit database has.
    void addHandlers();
    // SIGPIPE blocked for the calling thread, TCP_NODELAY, the protocol.
    static std::shared_ptr<RPCConnection> connectionOver(std::shared_ptr<Socket> socket);

    std::shared_ptr<RPCConnection> _connection;
    Opener _opener;
    mutable std::shared_ptr<CommitDatabasing> _database;
    // Why the database could not be opened, but for a busy file: the answer
    // to the request that met it, after which the loop ends.
    mutable std::exception_ptr _openFailure;
    std::shared_ptr<Cancelation> _cancelation;
    int32_t _timeout;
    // The handlers of the shared requests, and the streams created on this
    // connection with the digests of their bytes.
    mutable RPCSideServerStorage<CommitDatabasing> _storage;
    // The served database's codec, which commit ids are computed in.
    mutable std::shared_ptr<StreamCodecInstancing> _codec;
};

} // namespace Korvid
