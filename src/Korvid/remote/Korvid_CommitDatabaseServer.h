#pragma once

#include "Korvid_ClientThread.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Cancelation;
class Logging;
class Socket;

// Serves one commit database file to remote clients, one thread per client,
// each with its own database connection to the file. The owner
// drives it from one thread: make, start, step as often as it likes, then
// finish or finishBefore. A client thread keeps shared copies of what it
// uses (path, logger, cancelation, timeout), never the server, so a thread
// left running at destruction touches nothing the server freed. A client's
// database is opened as its connection starts, without waiting for another
// client's lock (a file busy then is opened by the next request that needs
// it), and none of its statements waits longer than the connection's busy
// timeout (SQLite::standardBusyTimeout) for one: every request is answered,
// with "Database is busy" at worst. When the open fails for another reason
// the thread logs "Client thread ended on error: " and why, and closes the
// connection, so that the client may connect again once the cause is gone
// (the same, after its reply, when the open of a file busy at first fails so
// later). Every peer is trusted: listen on a UNIX socket or on loopback.
// A client thread (ClientThread) has a stack of clientStackBytes, and holds
// the thread-local data of the server's own code before it serves: a client
// the process has no room for (no thread, no thread-local data) has its
// connection closed at step, logged as "*Client Error*" with the peer and
// the cause, and the others are served on, whatever the pace of the peers.
// A client's SQLite connection maps the file once it reads, not for the
// checks of its open.
// finish does not wait for a client that stopped reading a reply: a client
// thread sends its replies under a check that finish sets
// (ServerFinishing), so the send ends (the connection closed, the reply
// cut) and the thread with it within a slice; finishBefore leaves such a
// thread running and counts it. On a thread with a WaitCheck, step,
// finish and finishBefore wait in slices and end with
// WaitErrors::interrupted when the check says stop (step does not log it);
// the destructor is never cut short.
class CommitDatabaseServer {
public:
    static const std::string component;

    // The stack of a client thread: a request's deepest walk (values and
    // types nest 256 levels at most) with room to spare. Sanitized frames
    // take several times as much.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr uint64_t clientStackBytes = uint64_t(8) << 20;
#else
    static constexpr uint64_t clientStackBytes = uint64_t(1) << 20;
#endif

    CommitDatabaseServer(std::filesystem::path databasePath, std::shared_ptr<Socket> socket,
                         std::shared_ptr<Logging> logging, std::shared_ptr<Cancelation> cancelation, int32_t timeout);
    ~CommitDatabaseServer();
    CommitDatabaseServer(const CommitDatabaseServer&) = delete;
    CommitDatabaseServer& operator=(const CommitDatabaseServer&) = delete;

    // SQLiteTableCommitErrors 0 when the file is no commit database; opens
    // nothing. `timeout`: the seconds a client thread waits for its client's
    // next request before it looks at the cancelation again (the Python
    // class passes 1); destruction waits 3 times as long for the threads
    // (1 second at least). With 0 or less a thread waits for the next
    // request itself, so finish waits for an idle client until its next
    // request or its leaving, for as long as it stays, and finishBefore
    // counts its thread as running.
    static std::shared_ptr<CommitDatabaseServer> make(std::filesystem::path databasePath, std::shared_ptr<Socket> socket,
                                                      std::shared_ptr<Logging> logging,
                                                      std::shared_ptr<Cancelation> cancelation, int32_t timeout);

    // Listens (backlog 16) without blocking; logs "Waiting at <address>".
    void start();
    // Joins the client threads that have ended, then accepts at most one
    // client within `timeout` seconds and starts its thread. False only when
    // it failed itself (logged as "*Client Error*"); out of descriptors, it
    // returns so only once its timeout has passed, the clients it serves
    // served meanwhile.
    bool step(int32_t timeout);
    // Cancels, closes the listening socket and joins every client thread:
    // an idle client's ends within about the timeout of make, but with a
    // timeout of 0 only after that client's next request or its leaving.
    void finish();
    // The same, waiting at most `timeout` seconds; the number of threads
    // still running (their records are kept for a later call).
    uint64_t finishBefore(int32_t timeout);

    // Records still held: running threads, and ended ones not yet joined.
    uint64_t clientCount() const { return _clients.size(); }

private:
    void logClientError(const std::string& text) const;
    void joinFinished();

    std::filesystem::path _databasePath;
    std::shared_ptr<Socket> _socket;
    std::shared_ptr<Logging> _logging;
    std::shared_ptr<Cancelation> _cancelation;
    int32_t _timeout;
    std::vector<ClientThread> _clients;
    // Set by finish (and destruction): a client thread's send of a reply
    // ends at its next slice (ServerFinishing).
    std::shared_ptr<std::atomic<bool>> _finishing;
};

} // namespace Korvid
