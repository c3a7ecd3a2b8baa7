#include "Korvid_CommitDatabaseServer.h"

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemoteRPCClientHandler.h"
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_Logging.h"
#include "Korvid_ServerFinishing.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteTableCommitErrors.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include <elf.h>
#include <link.h>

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

// A module loaded with dlopen (the Python module, and the libraries it
// brings) has its thread-local data allocated on a thread's first use of
// it, and glibc ends the process when that allocation fails. A client
// thread takes all of it first: each block is allocated and freed once,
// then at once taken by its module, from what was just freed. False, with
// nothing taken, when there is no room for it.
struct TlsIndex {
    unsigned long module;
    unsigned long offset;
};

extern "C" void* __tls_get_addr(TlsIndex* index);

struct ThreadLocalBlocks {
    static constexpr int most = 64;
    TlsIndex index[most];
    size_t bytes[most];
    int count = 0;
    bool complete = true;
};

int collectUnallocatedBlock(dl_phdr_info* info, size_t, void* data) {
    auto& blocks = *static_cast<ThreadLocalBlocks*>(data);
    if (info->dlpi_tls_modid == 0 || info->dlpi_tls_data != nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_TLS || header.p_memsz == 0)
            continue;
        if (blocks.count == ThreadLocalBlocks::most) {
            blocks.complete = false;
            return 1;
        }
        // What glibc asks malloc for: the block, and its alignment more
        // when malloc's own is not enough.
        const size_t align = header.p_align;
        const bool mallocAligned = align <= alignof(std::max_align_t) && (align & (align - 1)) == 0;
        blocks.index[blocks.count] = TlsIndex{info->dlpi_tls_modid, 0};
        blocks.bytes[blocks.count] = header.p_memsz + (mallocAligned ? 0 : align);
        ++blocks.count;
    }
    return 0;
}

bool takeThreadLocals() {
    ThreadLocalBlocks blocks;
    ::dl_iterate_phdr(collectUnallocatedBlock, &blocks);
    if (!blocks.complete)
        return false;
    void* room[ThreadLocalBlocks::most];
    for (int i = 0; i < blocks.count; ++i) {
        room[i] = std::malloc(blocks.bytes[i]);
        if (room[i] == nullptr) {
            while (i > 0)
                std::free(room[--i]);
            return false;
        }
    }
    for (int i = 0; i < blocks.count; ++i) {
        std::free(room[i]);
        __tls_get_addr(&blocks.index[i]);
    }
    return true;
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
        logPeerErrorTo(context.logging, *socket, exception.what());
    } catch (...) {
        logPeerErrorTo(context.logging, *socket, "unknown exception");
    }
    // A client whose database could not be opened may connect again once the
    // cause is gone (at the descriptor limit, say).
    socket->close();
}

// What the owner hands a client thread it starts, and the thread's answer:
// whether it took its thread-local data and serves.
struct ClientStart {
    enum Verdict : int { Pending = 0, Serving = 1, NoRoom = 2 };

    ClientContext context;
    std::shared_ptr<Socket> socket;
    std::shared_ptr<std::atomic<bool>> done;
    std::atomic<int> verdict{Pending};
};

// Holds its own share of the start: the owner may drop its share as soon as
// it is told.
void* clientThreadStart(void* argument) {
    const std::shared_ptr<ClientStart> start = std::move(*static_cast<std::shared_ptr<ClientStart>*>(argument));
    delete static_cast<std::shared_ptr<ClientStart>*>(argument);
    // Until the thread-local data is taken, nothing here may use any: not
    // even an exception.
    if (!takeThreadLocals()) {
        start->verdict.store(ClientStart::NoRoom);
        start->verdict.notify_one();
        return nullptr;
    }
    ClientContext context = std::move(start->context);
    std::shared_ptr<Socket> socket = std::move(start->socket);
    std::shared_ptr<std::atomic<bool>> done = std::move(start->done);
    start->verdict.store(ClientStart::Serving);
    start->verdict.notify_one();
    clientThreadBody(std::move(context), std::move(socket), std::move(done));
    return nullptr;
}

// The client's thread, or the cause for which there is none (the socket is
// then still the start's).
std::string startClientThread(const std::shared_ptr<ClientStart>& start, pthread_t& thread) {
    auto handed = std::make_unique<std::shared_ptr<ClientStart>>(start);
    pthread_attr_t attributes;
    int result = ::pthread_attr_init(&attributes);
    if (result == 0) {
        result = ::pthread_attr_setstacksize(&attributes, CommitDatabaseServer::clientStackBytes);
        if (result == 0)
            result = ::pthread_create(&thread, &attributes, clientThreadStart, handed.get());
        ::pthread_attr_destroy(&attributes);
    }
    if (result != 0)
        return "no thread for it (" + GeneralErrors::errorText(result) + ")";
    handed.release();
    int verdict = ClientStart::Pending;
    while ((verdict = start->verdict.load()) == ClientStart::Pending)
        start->verdict.wait(ClientStart::Pending);
    if (verdict == ClientStart::Serving)
        return "";
    ::pthread_join(thread, nullptr);
    return "no memory for its thread's thread-local data";
}

// Joins or detaches the client's thread, once.
void joinClient(CommitDatabaseServer::ClientThread& client) {
    if (client.joinable)
        ::pthread_join(client.thread, nullptr);
    client.joinable = false;
}

void detachClient(CommitDatabaseServer::ClientThread& client) {
    if (client.joinable)
        ::pthread_detach(client.thread);
    client.joinable = false;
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
        detachClient(client);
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
        joinClient(client);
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
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto start = std::make_shared<ClientStart>();
        start->context = ClientContext{_databasePath, _logging, _cancelation, _timeout, _finishing};
        start->socket = client;
        start->done = done;
        pthread_t thread;
        const std::string refusal = startClientThread(start, thread);
        if (!refusal.empty()) {
            // This client alone goes; the others are served on.
            start.reset();
            logStepFailure(_logging, client.get(), refusal.c_str());
            client->close();
            return false;
        }
        _clients.push_back(ClientThread{thread, true, std::move(done)});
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
        if (!client.joinable)
            continue;
        while (checked && !client.done->load()) {
            sleep20ms();
            WaitCheck::poll(component, "finish");
        }
        joinClient(client);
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
        if (!client.joinable)
            continue;
        while (!client.done->load() && std::chrono::steady_clock::now() < deadline) {
            sleep20ms();
            WaitCheck::poll(component, "finishBefore");
        }
        if (client.done->load())
            joinClient(client);
        else
            ++running;
    }
    if (running == 0)
        _clients.clear();
    return running;
}

void CommitDatabaseServer::logClientError(const std::string& text) const { logClientErrorTo(_logging, text); }

} // namespace Korvid
