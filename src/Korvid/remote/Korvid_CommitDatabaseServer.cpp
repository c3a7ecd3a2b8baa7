#include "Korvid_CommitDatabaseServer.h"

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemoteRPCClientHandler.h"
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_Logging.h"
#include "Korvid_ServerFinishing.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteTableCommitErrors.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

namespace Korvid {

namespace {

// What a client thread needs, its own copies: the server may be gone before it ends.
struct ClientContext {
    std::filesystem::path databasePath;
    std::shared_ptr<Logging> logging;
    std::shared_ptr<Cancelation> cancelation;
    int32_t timeout;
    std::shared_ptr<std::atomic<bool>> finishing;
};


void logClientErrorTo(const std::shared_ptr<Logging>& logging, const std::string& text) {
    try {
        if (logging)
            logging->warning("Client thread ended on error: " + text);
    } catch (...) {
    }
}

// The client's own storage; the facade checks the codec and the definitions,
// then goes. Statements wait the usual busy timeout afterwards. Each client
// maps the whole file for itself (a bounded map made served reads of large
// blobs slower). Giving back the map the checks made, at once, let a writing
// client meet "database is locked" now and then without waiting.
std::shared_ptr<CommitDatabasing> openClientDatabase(const std::filesystem::path& path, int32_t busyTimeout) {
    auto storage = CommitDatabaseSQLite::open(path, false, busyTimeout);
    CommitDatabase::make(storage);
    storage->sqlite()->setBusyTimeout(SQLite::standardBusyTimeout());
    return storage;
}

// The peer as the client's log lines name it; never throws.
std::string peerOf(const Socket& socket) {
    try {
        return "[" + socket.peername() + "]";
    } catch (const std::exception&) {
        return "[unknown peer]";
    }
}

// The same, naming the peer; never throws either.
void logPeerErrorTo(const std::shared_ptr<Logging>& logging, const Socket& socket, const char* text) {
    try {
        logClientErrorTo(logging, peerOf(socket) + ":" + text);
    } catch (...) {
    }
}

// The owner's line for a step that failed: "*Client Error*", a newline and
// why, after the peer of a client it had accepted, which it closes. Never
// throws: a step with no room even for its line still returns.
void logStepFailure(const std::shared_ptr<Logging>& logging, const Socket* client, const char* why) {
    try {
        if (!logging)
            return;
        if (client == nullptr)
            logging->critical(std::string("*Client Error*\n") + why);
        else
            logging->critical("*Client Error*\n" + peerOf(*client) + ":" + why + ", its connection closed");
    } catch (...) {
    }
}

// Whether an accept found no descriptor left; false when there is no room
// even to tell.
bool outOfDescriptors(const Error& error) {
    try {
        return Socket::isOutOfDescriptors(error);
    } catch (const std::exception&) {
        return false;
    }
}

// Runs on the client's own thread, which holds its thread-local data.
void clientThreadBody(ClientContext context, std::shared_ptr<Socket> socket) {
    const ServerFinishing::Serving serving(*context.finishing);
    try {
        std::shared_ptr<CommitDatabaseRemoteRPCClientHandler> handler;
        try {
            // Waits for no other client's lock.
            handler = CommitDatabaseRemoteRPCClientHandler::make(
                socket, openClientDatabase(context.databasePath, 0), context.cancelation, context.timeout);
        } catch (const Error& error) {
            if (!CommitDatabaseRemoteRPCSideServer::isBusy(error))
                throw;
            // Busy: the next request that needs the database opens it.
            auto open = [path = context.databasePath] {
                return openClientDatabase(path, SQLite::standardBusyTimeout());
            };
            handler = CommitDatabaseRemoteRPCClientHandler::make(socket, open, context.cancelation, context.timeout);
        }
        handler->run(context.logging);
        // Its loop ended once the client was told why.
        if (const auto& failure = handler->sideServer()->openFailure())
            std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        logPeerErrorTo(context.logging, *socket, exception.what());
    } catch (...) {
        logPeerErrorTo(context.logging, *socket, "unknown exception");
    }
    // A client whose database could not be opened may connect again once the
    // cause is gone (at the descriptor limit, say).
    socket->close();
}

void sleep20ms() {
    timespec remaining{0, 20000000};
    while (::nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

// Sleeps until the deadline; a thread with a WaitCheck asks it every 20 ms.
void sleepUntil(std::chrono::steady_clock::time_point deadline, const std::string& component,
                const std::string& operation) {
    while (std::chrono::steady_clock::now() < deadline) {
        sleep20ms();
        WaitCheck::poll(component, operation);
    }
}

} // namespace

const std::string CommitDatabaseServer::component = "Korvid.CommitDatabaseServer";

CommitDatabaseServer::CommitDatabaseServer(std::filesystem::path databasePath, std::shared_ptr<Socket> socket,
                                           std::shared_ptr<Logging> logging, std::shared_ptr<Cancelation> cancelation,
                                           int32_t timeout)
    : _databasePath(std::move(databasePath)), _socket(std::move(socket)), _logging(std::move(logging)),
      _cancelation(std::move(cancelation)), _timeout(timeout),
      _finishing(std::make_shared<std::atomic<bool>>(false)) {}

std::shared_ptr<CommitDatabaseServer> CommitDatabaseServer::make(std::filesystem::path databasePath,
                                                                 std::shared_ptr<Socket> socket,
                                                                 std::shared_ptr<Logging> logging,
                                                                 std::shared_ptr<Cancelation> cancelation,
                                                                 int32_t timeout) {
    if (!CommitDatabase::isCompatible(databasePath))
        throw SQLiteTableCommitErrors::schemaNotCompatible(component, "make", databasePath.string());
    return std::make_shared<CommitDatabaseServer>(std::move(databasePath), std::move(socket), std::move(logging),
                                                  std::move(cancelation), timeout);
}

CommitDatabaseServer::~CommitDatabaseServer() {
    // Going away is never cut short by the thread's check.
    const WaitCheck::Scope unchecked(nullptr);
    try {
        finishBefore(std::max(1, 3 * _timeout));
    } catch (...) {
    }
    // A thread left running ends at its next wait rather than with its peer.
    _finishing->store(true);
    for (auto& client : _clients)
        client.detach();
    _clients.clear();
}

void CommitDatabaseServer::start() {
    _socket->listen(16);
    _socket->setNonBlock(true);
    if (_logging)
        _logging->critical("Waiting at " + _socket->sockname());
}

void CommitDatabaseServer::joinFinished() {
    auto finished = [](ClientThread& client) {
        if (!client.done())
            return false;
        client.join();
        return true;
    };
    _clients.erase(std::remove_if(_clients.begin(), _clients.end(), finished), _clients.end());
}

bool CommitDatabaseServer::step(int32_t timeout) {
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<Socket> client;
    try {
        joinFinished();
        client = _socket->acceptNonBlock(timeout);
        if (!client)
            return true;
        client->setNonBlock(false);
        _clients.reserve(_clients.size() + 1);
        ClientThread thread;
        const std::string refusal = thread.start(
            clientStackBytes, [context = ClientContext{_databasePath, _logging, _cancelation, _timeout, _finishing},
                               socket = client]() mutable { clientThreadBody(std::move(context), std::move(socket)); });
        if (!refusal.empty()) {
            // This client alone goes; the others are served on.
            logStepFailure(_logging, client.get(), refusal.c_str());
            client->close();
            return false;
        }
        _clients.push_back(std::move(thread));
        return true;
    } catch (const Error& error) {
        logStepFailure(_logging, client.get(), error.what());
        if (client)
            client->close();
        // The pending client keeps the socket readable until a client ends
        // and frees a descriptor: at once, the caller's loop would spin.
        if (outOfDescriptors(error))
            sleepUntil(started + std::chrono::seconds(std::max(timeout, 0)), component, "step");
        return false;
    } catch (const std::exception& exception) {
        logStepFailure(_logging, client.get(), exception.what());
        if (client)
            client->close();
        return false;
    }
}

void CommitDatabaseServer::finish() {
    if (_cancelation)
        _cancelation->cancel();
    _socket->close();
    // A client that stopped reading keeps its thread in a send: that ends.
    _finishing->store(true);
    // A checked thread waits for each client in slices; the records of the
    // threads it did not join stay for a later call.
    const bool checked = WaitCheck::installed() != nullptr;
    for (auto& client : _clients) {
        while (checked && !client.done()) {
            sleep20ms();
            WaitCheck::poll(component, "finish");
        }
        client.join();
    }
    _clients.clear();
}

uint64_t CommitDatabaseServer::finishBefore(int32_t timeout) {
    if (_cancelation)
        _cancelation->cancel();
    _socket->close();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::nanoseconds(int64_t(timeout) * 1000000000LL);
    uint64_t running = 0;
    for (auto& client : _clients) {
        while (!client.done() && std::chrono::steady_clock::now() < deadline) {
            sleep20ms();
            WaitCheck::poll(component, "finishBefore");
        }
        if (client.done())
            client.join();
        else
            ++running;
    }
    if (running == 0)
        _clients.clear();
    return running;
}

void CommitDatabaseServer::logClientError(const std::string& text) const { logClientErrorTo(_logging, text); }

} // namespace Korvid
