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
// then goes. Statements wait the usual busy timeout afterwards.
std::shared_ptr<CommitDatabasing> openClientDatabase(const std::filesystem::path& path, int32_t busyTimeout) {
    auto storage = CommitDatabaseSQLite::open(path, false, busyTimeout);
    CommitDatabase::make(storage);
    storage->sqlite()->setBusyTimeout(SQLite::standardBusyTimeout());
    return storage;
}

void clientThreadBody(ClientContext context, std::shared_ptr<Socket> socket, std::shared_ptr<std::atomic<bool>> done) {
    // Set on every way out, after everything the thread holds is dropped.
    struct Finally {
        std::shared_ptr<Socket>& socket;
        std::shared_ptr<std::atomic<bool>>& done;
        ~Finally() {
            socket.reset();
            done->store(true);
        }
    } finally{socket, done};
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
        logClientErrorTo(context.logging, exception.what());
    } catch (...) {
        logClientErrorTo(context.logging, "unknown exception");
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
        if (client.thread.joinable())
            client.thread.detach();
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
        if (!client.done->load())
            return false;
        if (client.thread.joinable())
            client.thread.join();
        return true;
    };
    _clients.erase(std::remove_if(_clients.begin(), _clients.end(), finished), _clients.end());
}

bool CommitDatabaseServer::step(int32_t timeout) {
    const auto started = std::chrono::steady_clock::now();
    try {
        joinFinished();
        auto client = _socket->acceptNonBlock(timeout);
        if (!client)
            return true;
        client->setNonBlock(false);
        _clients.reserve(_clients.size() + 1);
        auto done = std::make_shared<std::atomic<bool>>(false);
        ClientContext context{_databasePath, _logging, _cancelation, _timeout, _finishing};
        std::thread thread(clientThreadBody, std::move(context), std::move(client), done);
        _clients.push_back(ClientThread{std::move(thread), std::move(done)});
        return true;
    } catch (const Error& error) {
        if (_logging)
            _logging->critical(std::string("*Client Error*\n") + error.what());
        // The pending client keeps the socket readable until a client ends
        // and frees a descriptor: at once, the caller's loop would spin.
        if (Socket::isOutOfDescriptors(error))
            sleepUntil(started + std::chrono::seconds(std::max(timeout, 0)), component, "step");
        return false;
    } catch (const std::exception& exception) {
        if (_logging)
            _logging->critical(std::string("*Client Error*\n") + exception.what());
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
        if (!client.thread.joinable())
            continue;
        while (checked && !client.done->load()) {
            sleep20ms();
            WaitCheck::poll(component, "finish");
        }
        client.thread.join();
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
        if (!client.thread.joinable())
            continue;
        while (!client.done->load() && std::chrono::steady_clock::now() < deadline) {
            sleep20ms();
            WaitCheck::poll(component, "finishBefore");
        }
        if (client.done->load())
            client.thread.join();
        else
            ++running;
    }
    if (running == 0)
        _clients.clear();
    return running;
}

void CommitDatabaseServer::logClientError(const std::string& text) const { logClientErrorTo(_logging, text); }

} // namespace Korvid
