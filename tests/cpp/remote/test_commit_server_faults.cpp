// Tests of the commit server under faults: many clients, killed servers and clients, memory and busy locks.
#include "Korvid_Codec.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_SQLite.h"
#include "Korvid_Socket.h"
#include "Korvid_TestDatabase.h"

#include "Korvid_TestChunkSize.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestPaths.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestResident.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

uint64_t threadCount() {
    uint64_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

bool largeTests() {
    const char* enabled = std::getenv("KORVID_LARGE_TESTS");
    return enabled != nullptr && std::string(enabled) == "1";
}

template <class F>
bool eventually(F done, int seconds = 10) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Retries what SQLite refused because another client held the file's lock:
// a write refused at once (the lock upgrade of a deferred transaction), or
// any statement once its busy timeout ran out. A loaded disk can stall the
// holder's syncs for seconds, so the retries last a minute, not a count.
template <class F>
auto retryBusy(F f) -> decltype(f()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        try {
            return f();
        } catch (const Error& error) {
            if (std::chrono::steady_clock::now() >= deadline || error.message().find("busy") == std::string::npos)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// Every stored commit's id is the id of its content.
void expectEveryCommitVerifies(const std::filesystem::path& path, uint64_t atLeast) {
    // Writable: a server killed mid-commit leaves a hot journal to roll back.
    auto database = CommitDatabase::open(path, false);
    const auto codec = Codec::check(database->commitDatabasing()->codecName());
    const auto all = database->commitDatabasing()->commitDataAll();
    EXPECT_GE(all.size(), atLeast);
    for (const auto& data : all)
        EXPECT_EQ(Commit::commitId(data, codec), data->header()->commitId()) << data->header()->label();
}

// A few hundred each, so that drops, commits and reads interleave in every order.
constexpr uint64_t operationsPerClient() { return 300; }

} // namespace

TEST(CommitServerLoad, ManyClientsAtOnceSomeDroppingMidRequest) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "load.kcdb";
    KorvidTest::CommitFixture seed(CommitDatabase::create(path, "load"));
    seed.setText("", "seed", 1, "seed");
    seed.database->close();

    auto server = std::make_unique<KorvidTest::TestCommitServer>(path, Socket::createPassiveLocal(folder.file("s")), true);
    // One round first, so caches the process keeps anyway are counted in the start.
    { KorvidTest::CommitFixture warm(CommitDatabase::connectLocal(folder.file("s"))); }
    const uint64_t threadsAtStart = threadCount();
    [[maybe_unused]] const uint64_t bytesAtStart = KorvidTest::residentBytes();

    const int clients = 32;
    std::atomic<uint64_t> committed{0}, reads{0}, failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            try {
                // The fixture extends the file's definitions, a write of its own.
                const auto f = retryBusy([&] {
                    return std::make_unique<KorvidTest::CommitFixture>(CommitDatabase::connectLocal(folder.file("s")));
                });
                const auto storage = f->database->commitDatabasing();
                const auto remote = std::dynamic_pointer_cast<CommitDatabaseRemote>(storage);
                for (uint64_t i = 0; i < operationsPerClient(); ++i) {
                    if (c % 8 == 7 && i % 10 == 5) {
                        // A second connection that drops in the middle of a request.
                        auto socket = Socket::connectLocal(folder.file("s"));
                        const Blob partial = {0, 0, 0, 0, 0, 0, 0, 40, 0x0d, 1, 2, 3};
                        socket->send(partial.data(), partial.size());
                        continue;
                    }
                    if (i % 4 == 0) {
                        retryBusy([&] {
                            return f->setText("", "c" + std::to_string(c) + "-" + std::to_string(i), uint8_t(1 + c),
                                             std::to_string(i));
                        });
                        ++committed;
                    } else {
                        // A read waits the busy timeout, then reports the busy file as a
                        // commit does: every commit holds the write lock through its
                        // syncs, which a loaded disk can stall for longer than that.
                        const auto ids = retryBusy([&] { return storage->commitIds(); });
                        if (!ids.empty() && !retryBusy([&] { return storage->commitData(*ids.begin()); }))
                            ++failures;
                        remote->ping();
                        ++reads;
                    }
                }
            } catch (const std::exception& exception) {
                ADD_FAILURE() << "client " << c << ": " << exception.what();
                ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0u);
    EXPECT_EQ(committed.load(), uint64_t(clients) * ((operationsPerClient() + 3) / 4));

    // Ended client threads are joined as the server steps on.
    EXPECT_TRUE(eventually([&] { return threadCount() <= threadsAtStart; })) << threadCount() << " " << threadsAtStart;
    // The sanitizer keeps freed blocks in quarantine, so resident memory says
    // nothing there; its leak check covers that build instead.
#if !defined(__SANITIZE_ADDRESS__)
    const int64_t grown = int64_t(KorvidTest::residentBytes()) - int64_t(bytesAtStart);
    EXPECT_LT(grown, int64_t(96) << 20) << "resident memory grew by " << grown << " bytes";
#endif
    server->stop();
    EXPECT_EQ(server->clientCount(), 0u);
    expectEveryCommitVerifies(path, committed.load() + 1);
}

namespace {

// The server program in a process of its own, on a UNIX path (or on
// loopback TCP, at a free port, for an empty path): started, and killed or
// stopped by the test. Its first line names the address; the lines after it
// are its log.
class ServerProcess {
public:
    // A `fileSizeLimit` protects the disk: the server's files cannot grow past it.
    ServerProcess(const std::filesystem::path& database, const std::string& socketPath, uint64_t fileSizeLimit = 0) {
        const bool tcp = socketPath.empty();
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        _pid = ::fork();
        if (_pid == 0) {
            if (fileSizeLimit != 0) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            }
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::execl(KorvidTest::commitServerProgram(), KorvidTest::commitServerProgram(), database.c_str(), tcp ? "tcp" : "unix",
                    tcp ? "0" : socketPath.c_str(), "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        _output = pipeFds[0];
        _firstLine = readLine(10);
    }
    ~ServerProcess() {
        kill(SIGKILL);
        ::close(_output);
    }
    const std::string& firstLine() const { return _firstLine; }
    // The TCP port of "Waiting at 127.0.0.1:<port>".
    std::string port() const { return _firstLine.substr(_firstLine.rfind(':') + 1); }
    pid_t pid() const { return _pid; }
    // The next line of the log that holds `text`, or empty when none came
    // within `seconds`.
    std::string lineWith(const std::string& text, int seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::string line;
        pollfd entry{_output, POLLIN, 0};
        while (std::chrono::steady_clock::now() < deadline && ::poll(&entry, 1, 100) >= 0) {
            if (!(entry.revents & (POLLIN | POLLHUP)))
                continue;
            char c = 0;
            if (::read(_output, &c, 1) != 1)
                break;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.find(text) != std::string::npos)
                return line;
            line.clear();
        }
        return "";
    }
    // Limits the address space of the running server to what it maps now
    // and `room` bytes more.
    bool limitAddressSpace(uint64_t room) {
        std::ifstream statm("/proc/" + std::to_string(_pid) + "/statm");
        uint64_t pages = 0;
        statm >> pages;
        const rlimit limit{pages * uint64_t(::sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
        return pages != 0 && ::prlimit(_pid, RLIMIT_AS, &limit, nullptr) == 0;
    }
    // The exit status, or -1 when the process did not end within 10 seconds.
    int kill(int signal) {
        if (_pid <= 0)
            return _status;
        ::kill(_pid, signal);
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = 0;
                _status = status;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    std::string readLine(int seconds) {
        std::string line;
        pollfd entry{_output, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline && ::poll(&entry, 1, 100) >= 0) {
            if (!(entry.revents & (POLLIN | POLLHUP)))
                continue;
            char c = 0;
            if (::read(_output, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    pid_t _pid = 0;
    int _status = 0;
    int _output = -1;
    std::string _firstLine;
};

} // namespace

TEST(CommitServerProcess, KillingTheServerMidCommitLosesNoCommittedData) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "killed.kcdb";
    CommitDatabase::create(path, "")->close();
    const std::string socketPath = folder.file("s");
    ServerProcess server(path, socketPath);
    ASSERT_EQ(server.firstLine(), "Waiting at " + socketPath);

    std::mutex mutex;
    std::vector<CommitId> made;
    auto client = std::async(std::launch::async, [&]() -> std::string {
        try {
            KorvidTest::CommitFixture f(CommitDatabase::connectLocal(socketPath));
            for (int i = 0; i < 100000; ++i) {
                const CommitId id = f.setText("", "n" + std::to_string(i), 1, std::string(200, 'x') + std::to_string(i));
                std::lock_guard<std::mutex> lock(mutex);
                made.push_back(id);
            }
            return "no error";
        } catch (const Error& error) {
            return error.domain();
        }
    });
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return made.size() >= 20;
    }));
    EXPECT_NE(server.kill(SIGKILL), -1);
    ASSERT_EQ(client.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the client hangs";
    const std::string failure = client.get();
    EXPECT_NE(failure, "no error");
    EXPECT_FALSE(failure.empty());

    {
        auto reopened = CommitDatabase::open(path, false)->commitDatabasing();
        EXPECT_EQ(KorvidTest::integrity(std::dynamic_pointer_cast<CommitDatabaseSQLite>(reopened)->sqlite()), "ok");
        for (const auto& id : made)
            EXPECT_TRUE(reopened->commitExists(id));
    }
    expectEveryCommitVerifies(path, made.size());
}

TEST(CommitServerProcess, AKilledClientsTransactionIsDiscardedAndOthersAreServed) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "client.kcdb";
    CommitDatabase::create(path, "")->close();
    const std::string socketPath = folder.file("s");
    ServerProcess server(path, socketPath);
    ASSERT_EQ(server.firstLine(), "Waiting at " + socketPath);
    const Blob bytes = KorvidTest::blobOf("never committed");
    const BlobId id(KorvidTest::kTableLayout, bytes);

    const pid_t child = ::fork();
    if (child == 0) {
        auto remote = CommitDatabaseRemote::connectLocal(socketPath);
        remote->beginTransaction(TransactionMode::Immediate);
        remote->createBlob(id, KorvidTest::kTableLayout, bytes);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));

    auto other = CommitDatabaseRemote::connectLocal(socketPath);
    retryBusy([&] { return other->beginTransaction(TransactionMode::Immediate), 0; });
    EXPECT_FALSE(other->blobInfo(id));
    other->rollback();
    EXPECT_EQ(server.kill(SIGTERM) >> 8, 0);
}

namespace {

const std::string kSideServer = "Korvid.CommitDatabaseRemoteRPCSideServer";
const std::string kReplies = "Korvid.RPCSideServerCall";

// A served file holding one blob of 100 bytes.
struct ServedBlob {
    ServedBlob() {
        CommitDatabase::create(path, "")->close();
        server = std::make_unique<KorvidTest::TestCommitServer>(path, Socket::createPassiveLocal(socketPath), true);
        CommitDatabaseRemote::connectLocal(socketPath)->createBlob(id, KorvidTest::kTableLayout, bytes);
    }
    // The blob read back whole on `remote`.
    Blob readBack(CommitDatabaseRemote& remote) const {
        Blob read(bytes.size());
        remote.readBlob(id, read.data(), read.size(), 0);
        return read;
    }

    KorvidTest::TempFolder folder;
    std::filesystem::path path = folder.path() / "served.kcdb";
    std::string socketPath = folder.file("s");
    Blob bytes = Blob(100, 7);
    BlobId id = BlobId(KorvidTest::kTableLayout, bytes);
    std::unique_ptr<KorvidTest::TestCommitServer> server;
};

// Runs `sql` on the file behind the server's back. The server's own
// connections read it too (a client's opens as it connects), so the write
// waits a bounded while for their shared locks to go.
void damageFile(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &file), SQLITE_OK);
    sqlite3_busy_timeout(file, 10000);
    EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    sqlite3_close(file);
}

// The message of the Error `f` throws, empty when it throws none.
template <class F>
std::string failureOf(F&& f) {
    try {
        f();
        return "";
    } catch (const Error& error) {
        return error.message();
    }
}

// The served blob with the write lock held by one client: `opened` read
// before the lock was taken, `fresh` has sent nothing yet.
struct LockedServer : ServedBlob {
    LockedServer() {
        EXPECT_EQ(readBack(*opened), bytes);
        holder->beginTransaction(TransactionMode::Exclusive);
    }
    std::shared_ptr<CommitDatabaseRemote> opened = CommitDatabaseRemote::connectLocal(socketPath);
    std::shared_ptr<CommitDatabaseRemote> holder = CommitDatabaseRemote::connectLocal(socketPath);
    std::shared_ptr<CommitDatabaseRemote> fresh = CommitDatabaseRemote::connectLocal(socketPath);
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Sizes no stored blob holds are refused before either end takes memory for
// them: the caller's buffer is an address range that no byte may be written
// to, and client and server share the process whose peak is measured.
TEST(CommitServerMemory, ReadsOfSizesNoBlobHoldsAreRefusedWithoutTakingMemory) {
    ServedBlob served;
    auto remote = CommitDatabaseRemote::connectLocal(served.socketPath);
    const int64_t rowId = remote->blobInfo(served.id)->rowId();
    const uint64_t untouchableSize = uint64_t(1) << 36;
    void* mapped = ::mmap(nullptr, untouchableSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* untouchable = static_cast<uint8_t*>(mapped);
    const uint64_t cap = uint64_t(1) << 31;
    struct Case {
        std::string name;
        std::function<void()> read;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message; // a part of it
    };
    const std::vector<Case> cases = {
        {"readBlob of 2^33 bytes", [&] { remote->readBlob(served.id, untouchable, uint64_t(1) << 33, 0); }, kReplies,
         "GeneralErrors", 0, "the size 8589934592 is above the largest reply"},
        {"readBlob of 2^36 bytes", [&] { remote->readBlob(served.id, untouchable, uint64_t(1) << 36, 0); }, kReplies,
         "GeneralErrors", 0, "the size 68719476736 is above the largest reply"},
        {"readBlob of 2^64 - 1 bytes", [&] { remote->readBlob(served.id, untouchable, ~uint64_t(0), 0); }, kReplies,
         "GeneralErrors", 0, "the size 18446744073709551615 is above the largest reply"},
        {"readBlob just below the reply cap", [&] { remote->readBlob(served.id, untouchable, cap - 100, 0); },
         kSideServer, "SQLiteTableBlobErrors", 31, "invalid size 2147483548 at offset 0"},
        {"readBlob from far past the end", [&] { remote->readBlob(served.id, untouchable, 50, uint64_t(1) << 63); },
         kSideServer, "SQLiteTableBlobErrors", 31, "invalid size 50"},
        {"blobRead of 2^33 bytes", [&] { remote->blobRead(rowId, untouchable, uint64_t(1) << 33); }, kReplies,
         "GeneralErrors", 0, "the size 8589934592 is above the largest reply"},
        {"blobRead just below the reply cap", [&] { remote->blobRead(rowId, untouchable, cap - 100); },
         "Korvid.SQLiteTableBlob ", "SQLiteTableBlobErrors", 20, ""},
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator poisons a room as large as the cap before the
    // storage refuses the size: a second or two on an idle machine, where a
    // plain build takes none, and twenty beside the suite's other shards.
    const double bound = 60000.0;
#else
    const double bound = 2000.0;
#endif
    const int64_t grown = KorvidTest::peakGrowth([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const auto start = std::chrono::steady_clock::now();
            const Error error = KorvidTest::caught(c.read);
            EXPECT_LT(millisecondsSince(start), bound);
            EXPECT_EQ(error.component(), c.component);
            EXPECT_EQ(error.domain(), c.domain);
            EXPECT_EQ(error.code(), c.code);
            EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
        }
    });
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(grown, int64_t(100) << 20) << "resident memory peaked " << grown << " bytes above the start";
#else
    (void)grown;
#endif
    ::munmap(mapped, untouchableSize);
    // Each refusal was a reply: the connection goes on.
    EXPECT_EQ(served.readBack(*remote), served.bytes);
}

// A damaged file whose size column says more than its row holds: every
// served read of the row is refused before memory of the claimed size is
// taken, and the connection goes on.
TEST(CommitServerMemory, ReadsOfARowHoldingLessThanItsSizeColumnAreRefusedWithoutTakingMemory) {
    ServedBlob served;
    auto remote = CommitDatabaseRemote::connectLocal(served.socketPath);
    struct Case {
        std::string name;
        uint64_t claimed;
        std::function<void(uint64_t)> read;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message; // a part of it
    };
    const std::string kTable = "Korvid.SQLiteTableBlob ";
    // A read of a large range is sent as it is read: the first piece, read
    // before a byte leaves, finds the row shorter than its column and is
    // refused with the row's error. A small one is read into a buffer of
    // its own size, the row checked before.
    const std::vector<Case> cases = {
        {"readBlob of the claimed size", 2147483600, [&](uint64_t claimed) { remote->readBlobBytes(served.id, claimed, 0); },
         kTable, "SQLiteErrors", 40, "required 2147483600, got 100 [read]."},
        {"readBlob of its end", 2147483600,
         [&](uint64_t claimed) { remote->readBlobBytes(served.id, claimed - 1000, 1000); }, kTable,
         "SQLiteTableBlobErrors", 31, "invalid offset 1000"},
        {"readBlob of a gigabyte", 1000000000, [&](uint64_t claimed) { remote->readBlobBytes(served.id, claimed, 0); },
         kTable, "SQLiteErrors", 40, "required 1000000000, got 100 [read]."},
        {"readBlob of a small range past the row", 1000000,
         [&](uint64_t) { remote->readBlobBytes(served.id, 5000, 0); }, kTable, "SQLiteErrors", 40,
         "required 1000000, got 100 [read]."},
        {"blob", 2147483600, [&](uint64_t) { remote->blob(served.id); }, kTable, "SQLiteErrors", 40,
         "required 2147483600, got 100 [get]."},
        {"blobDatas past the largest message", 2147483600, [&](uint64_t) { remote->blobDatas({served.id}); },
         "Korvid.RPCMessageWriter", "RPCMessageErrors", 0, "is greater than 2147483647 [send]."},
        {"blobDatas of a gigabyte", 1000000000, [&](uint64_t) { remote->blobDatas({served.id}); }, kTable,
         "SQLiteErrors", 40, "required 1000000000, got 100 [datas]."},
    };
    const int64_t grown = KorvidTest::peakGrowth([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The row keeps its 100 bytes; only the column lies.
            damageFile(served.path, "UPDATE kr_blob SET size=" + std::to_string(c.claimed));
            EXPECT_EQ(remote->blobInfo(served.id)->size(), c.claimed);
            const Error error = KorvidTest::caught([&] { c.read(c.claimed); });
            EXPECT_EQ(error.component(), c.component);
            EXPECT_EQ(error.domain(), c.domain);
            EXPECT_EQ(error.code(), c.code);
            EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
        }
    });
    EXPECT_LT(grown, int64_t(100) << 20) << "resident memory peaked " << grown << " bytes above the start";
    remote->ping();
}

namespace {

// A line of /proc/<pid>/status in bytes: "VmRSS" is all the process holds,
// "RssFile" the pages of files it maps (SQLite maps the database for its
// reads).
uint64_t statusBytes(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stoull(line.substr(key.size() + 1)) * 1024;
    return 0;
}

} // namespace

// Opt-in (KORVID_LARGE_TESTS=1: about 800 MiB at the peak, client and server
// together): three clients each read 256 MiB from a server in a process of
// its own and stay connected: idle, the server holds no reply or receive
// buffer of theirs, its memory back within 100 MB of where it began.
TEST(CommitServerMemoryLarge, AnIdleServerHoldsNoBufferAfterThreeClientsReadAQuarterGibibyteEach) {
    if (!largeTests())
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to read 3 × 256 MiB";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory in its quarantine";
#endif
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "large.kcdb";
    const uint64_t size = uint64_t(256) << 20;
    BlobId id;
    {
        Blob bytes(size);
        for (uint64_t i = 0; i < size; i += 4096)
            bytes[i] = static_cast<uint8_t>(i >> 12);
        id = BlobId(KorvidTest::kTableLayout, bytes);
        auto database = CommitDatabase::create(path, "");
        ASSERT_TRUE(database->commitDatabasing()->createBlob(id, KorvidTest::kTableLayout, bytes));
        database->close();
    }
    const std::string socketPath = folder.file("s");
    ServerProcess server(path, socketPath);
    ASSERT_EQ(server.firstLine(), "Waiting at " + socketPath);
    const uint64_t start = statusBytes(server.pid(), "VmRSS");
    std::vector<std::shared_ptr<CommitDatabaseRemote>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(CommitDatabaseRemote::connectLocal(socketPath));
        const Blob read = clients.back()->readBlobBytes(id, size, 0);
        ASSERT_EQ(read.size(), size);
        EXPECT_EQ(read[4096], 1);
    }
    // All of it: its own memory, and the pages of the file each connection
    // mapped for its read, which an idle connection gives back (the server
    // waits a second for a request).
    int64_t grown = 0;
    eventually([&] {
        grown = int64_t(statusBytes(server.pid(), "VmRSS")) - int64_t(start);
        return grown < int64_t(100) << 20;
    }, 10);
    EXPECT_LT(grown, int64_t(100) << 20) << "the idle server holds " << grown << " bytes more than at its start, "
                                         << statusBytes(server.pid(), "RssFile") << " of them the file's";
    for (const auto& client : clients)
        EXPECT_EQ(client->ping() >= 0, true);
}

namespace {

// A peer of the server at `port` that has sent the length of the largest
// message and nothing after it, once the server has begun serving it.
std::shared_ptr<Socket> lengthOnlyPeer(ServerProcess& server) {
    auto peer = Socket::connect("127.0.0.1", server.port(), 2);
    EXPECT_NE(server.lineWith("[" + peer->sockname() + "]:Loop Started"), "");
    uint8_t prefix[8];
    RPCMessage::writePrefix(prefix, RPCMessage::maximumSize);
    peer->send(prefix, sizeof prefix);
    return peer;
}

// Whether the server still holds the connection of `peer`, which sent it
// nothing more to answer.
bool stillConnected(const Socket& peer) {
    uint8_t byte;
    return ::recv(peer.descriptor(), &byte, 1, MSG_DONTWAIT) == -1 && errno == EAGAIN;
}

std::filesystem::path createdDatabase(const std::filesystem::path& path) {
    CommitDatabase::create(path, "")->close();
    return path;
}

// The server over loopback TCP in a process of its own, on a fresh file,
// serving an honest client.
struct ServedOverTCP {
    ServedOverTCP() {
        EXPECT_EQ(server.firstLine().rfind("Waiting at 127.0.0.1:", 0), 0u) << server.firstLine();
        honest = CommitDatabaseRemote::connect("127.0.0.1", server.port());
        honest->ping();
        EXPECT_NE(server.lineWith("]:Loop Started"), "");
    }
    KorvidTest::TempFolder folder;
    ServerProcess server{createdDatabase(folder.path() / "served.kcdb"), ""};
    std::shared_ptr<CommitDatabaseRemote> honest;
};

} // namespace

// A peer whose message cannot get room in the server's address space is
// dropped alone, with a line naming it and the size; what came of it is
// given back, and the server goes on serving the others.
TEST(CommitServerMemory, APeerWhoseMessageCannotGetRoomIsDroppedAloneWithALineNamingItAndTheSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow takes an address space no limit leaves it";
#endif
    ServedOverTCP served;
    const auto idle = lengthOnlyPeer(served.server);
    // Its thread started before the limit, so that what it lacks is room for
    // its message only.
    auto greedy = Socket::connect("127.0.0.1", served.server.port(), 2);
    ASSERT_NE(served.server.lineWith("[" + greedy->sockname() + "]:Loop Started"), "");
    ASSERT_TRUE(served.server.limitAddressSpace(uint64_t(64) << 20));

    const timeval patience{10, 0};
    ::setsockopt(greedy->descriptor(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    Blob bytes(uint64_t(1) << 20);
    RPCMessage::writePrefix(bytes.data(), RPCMessage::maximumSize);
    // Far less than the message, far more than the limit leaves.
    uint64_t sent = 0;
    while (sent < (uint64_t(256) << 20)) {
        const ssize_t n = ::send(greedy->descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<uint64_t>(n);
    }
    EXPECT_LT(sent, uint64_t(256) << 20) << "the server took every byte";
    const std::string line = served.server.lineWith("no room for a message of 2147483647 bytes, ");
    EXPECT_EQ(line.rfind("[" + greedy->sockname() + "]:", 0), 0u) << line;
    EXPECT_NE(line.find(" of them received [advance]."), std::string::npos) << line;

    // The others are served: the honest client's requests answered, the
    // idle peer's message still awaited.
    EXPECT_GE(served.honest->ping(), 0);
    const Blob small = KorvidTest::blobOf("after the drop");
    const BlobId id(KorvidTest::kTableLayout, small);
    EXPECT_TRUE(served.honest->createBlob(id, KorvidTest::kTableLayout, small));
    EXPECT_EQ(served.honest->readBlobBytes(id, small.size(), 0), small);
    EXPECT_TRUE(stillConnected(*idle));
}

// Opt-in (KORVID_LARGE_TESTS=1: 512 MiB in the client and in the server):
// peers that sent only the length of a 2 GiB message take no room of the
// server's. With its address space limited to 4.5 GiB above where it was,
// which two rooms of 2 GiB would leave too short, an honest client's 512 MiB
// upload is stored beside three of them.
TEST(CommitServerMemoryLarge, PeersThatSentOnlyALengthLeaveRoomForAnHonestUpload) {
    if (!largeTests())
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to upload 512 MiB";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow takes an address space no limit leaves it";
#endif
    ServedOverTCP served;
    ASSERT_TRUE(served.server.limitAddressSpace(uint64_t(9) << 29));
    std::vector<std::shared_ptr<Socket>> peers;
    for (int i = 0; i < 3; ++i)
        peers.push_back(lengthOnlyPeer(served.server));
    // Time for the server to read the lengths; what it does with them shows
    // in the upload.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const uint64_t size = uint64_t(512) << 20;
    Blob bytes(size);
    for (uint64_t i = 0; i < size; i += 4096)
        bytes[i] = static_cast<uint8_t>(i >> 12);
    const BlobId id(KorvidTest::kTableLayout, bytes);
    bool stored = false;
    EXPECT_EQ(failureOf([&] { stored = served.honest->createBlob(id, KorvidTest::kTableLayout, bytes); }), "");
    ASSERT_TRUE(stored);
    const uint64_t at = uint64_t(300) << 20;
    const Blob back = served.honest->readBlobBytes(id, uint64_t(1) << 20, at);
    EXPECT_TRUE(back == Blob(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + back.size())));
    for (const auto& peer : peers)
        EXPECT_TRUE(stillConnected(*peer));
}

// Reads above 16 MiB are sent as they are read, in pieces: whatever the
// range, in a transaction of the client's or not, the bytes are the blob's.
// A row found damaged before a byte is sent is refused as any read is; one
// found midway ends that connection only, its reply cut.
TEST(CommitServerReads, LargeReadsAreSentAsTheyAreReadAndADamagedRowMidwayEndsOnlyItsConnection) {
    const uint64_t mebibyte = uint64_t(1) << 20;
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "rows.kcdb";
    auto patternOf = [](uint64_t size, uint32_t seed) {
        Blob bytes(size);
        for (uint64_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(((i + seed) * 2654435761u) >> 13);
        return bytes;
    };
    // In rows of 8 MiB, and in one row.
    const uint64_t size = 40 * mebibyte + 123;
    const Blob bytes = patternOf(size, 0);
    const BlobId id(KorvidTest::kTableLayout, bytes);
    const Blob single = patternOf(20 * mebibyte + 7, 1);
    const BlobId singleId(KorvidTest::kTableLayout, single);
    {
        auto database = CommitDatabase::create(path, "");
        EXPECT_TRUE(database->commitDatabasing()->createBlob(singleId, KorvidTest::kTableLayout, single));
        const KorvidTest::ChunkSizeScope rows(8 * mebibyte);
        const UUId stream = database->commitDatabasing()->blobStreamCreate(KorvidTest::kTableLayout, size);
        database->commitDatabasing()->blobStreamWrite(stream, bytes.data(), size, 0);
        database->commitDatabasing()->blobStreamClose(stream, id);
        EXPECT_TRUE(database->commitDatabasing()->blobInfo(id)->chunked());
        database->close();
    }
    KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(folder.file("s")), true);
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    struct Range {
        uint64_t offset;
        uint64_t size;
    };
    const Range ranges[] = {{0, size},           {1, size - 1},          {7 * mebibyte, 2 * mebibyte},
                            {3, 16 * mebibyte},  {3, 16 * mebibyte + 1}, {size - 17 * mebibyte, 17 * mebibyte},
                            {size - 1, 1}};
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            remote->beginTransaction(TransactionMode::Deferred);
        for (const Range& range : ranges) {
            SCOPED_TRACE(std::to_string(range.offset) + "+" + std::to_string(range.size));
            const Blob read = remote->readBlobBytes(id, range.size, range.offset);
            EXPECT_TRUE(read == Blob(bytes.begin() + std::ptrdiff_t(range.offset),
                                     bytes.begin() + std::ptrdiff_t(range.offset + range.size)));
        }
        if (inTransaction) {
            EXPECT_TRUE(remote->inTransaction());
            remote->rollback();
        }
        EXPECT_FALSE(remote->inTransaction());
    }
    // A whole blob of one row goes as it is read too; one of several rows
    // is more than a whole read takes.
    EXPECT_TRUE(remote->blob(singleId) == single);
    EXPECT_EQ(KorvidTest::caught([&] { remote->blob(id); }).domain(), "SQLiteTableBlobErrors");
    // Traced as the whole reply would be.
    const auto lines = server.logger()->messages();
    auto traced = [&](const std::string& reply, uint64_t bytes) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(reply + " [") != std::string::npos &&
                   line.find(" -> " + std::to_string(bytes) + "]") != std::string::npos;
        });
    };
    EXPECT_TRUE(traced("ReturnBlob(size=" + std::to_string(size) + ")", 26 + 9 + size));
    EXPECT_TRUE(traced("ReturnOptionalBlob(size=" + std::to_string(single.size()) + ")", 26 + 11 + single.size()));

    // The fourth of the six rows of the chunked blob holds ten bytes.
    damageFile(path, "UPDATE kr_blob SET data=zeroblob(10) WHERE start=" + std::to_string(24 * mebibyte));
    KorvidTest::expectError(KorvidTest::caught([&] { remote->readBlobBytes(id, 16 * mebibyte + 1, 24 * mebibyte + 5); }),
                "Korvid.SQLiteTableBlob ", "SQLiteErrors", 40, "Blob size mismatch for rowId 5 required 8388608, got 10 [read].");
    remote->ping();
    const Error cut = KorvidTest::caught([&] { remote->readBlobBytes(id, size, 0); });
    EXPECT_EQ(cut.domain(), "StreamErrors");
    EXPECT_THROW(remote->ping(), Error);
    auto other = CommitDatabaseRemote::connectLocal(folder.file("s"));
    EXPECT_EQ(other->readBlobBytes(id, 2 * mebibyte, 0), Blob(bytes.begin(), bytes.begin() + 2 * mebibyte));
}

// One client holds the write lock: every other client's ping is answered at
// once, and its reads wait for the lock (a client that had opened its
// database and one whose first request is that read), then run.
TEST(CommitServerBusy, WhileOneClientHoldsTheWriteLockOthersArePingedAtOnceAndTheirReadsWait) {
    LockedServer served;
    auto pinger = CommitDatabaseRemote::connectLocal(served.socketPath);
    const auto pingTime = [&] {
        const auto start = std::chrono::steady_clock::now();
        pinger->ping();
        return millisecondsSince(start);
    };
    EXPECT_LT(pingTime(), 100.0);
    const auto start = std::chrono::steady_clock::now();
    auto readers = std::vector<std::future<Blob>>();
    for (auto* remote : {served.opened.get(), served.fresh.get()})
        readers.push_back(std::async(std::launch::async, [&served, remote] { return served.readBack(*remote); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto& reader : readers)
        EXPECT_EQ(reader.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "a read ran past the lock";
    // Still at once while they wait, on a new connection too.
    EXPECT_LT(pingTime(), 100.0);
    {
        auto late = CommitDatabaseRemote::connectLocal(served.socketPath);
        const auto pinged = std::chrono::steady_clock::now();
        late->ping();
        EXPECT_LT(millisecondsSince(pinged), 100.0);
    }
    served.holder->rollback();
    for (auto& reader : readers) {
        ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(reader.get(), served.bytes);
    }
    EXPECT_LT(millisecondsSince(start), double(SQLite::defaultBusyTimeout));
}

// Opt-in (KORVID_LARGE_TESTS=1, the busy timeout's 10 seconds): a lock held
// past the busy timeout refuses the waiting reads with "Database is busy",
// and both clients are served once it is released.
TEST(CommitServerBusyLarge, AReadThatWaitsOutTheBusyTimeoutIsRefusedAndItsClientServedAfterwards) {
    if (!largeTests())
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to wait out the 10-second busy timeout";
    LockedServer served;
    auto readers = std::vector<std::future<Error>>();
    const auto start = std::chrono::steady_clock::now();
    for (auto* remote : {served.opened.get(), served.fresh.get()})
        readers.push_back(std::async(std::launch::async,
                                     [&served, remote] { return KorvidTest::caught([&] { served.readBack(*remote); }); }));
    for (auto& reader : readers) {
        ASSERT_EQ(reader.wait_for(std::chrono::milliseconds(SQLite::defaultBusyTimeout + 5000)),
                  std::future_status::ready);
        const Error error = reader.get();
        EXPECT_EQ(error.domain(), "SQLiteErrors");
        EXPECT_EQ(error.code(), 31);
        EXPECT_EQ(error.message().rfind("Database is busy", 0), 0u) << error.message();
    }
    EXPECT_GE(millisecondsSince(start), double(SQLite::defaultBusyTimeout) - 500.0);
    served.holder->rollback();
    EXPECT_EQ(served.readBack(*served.opened), served.bytes);
    EXPECT_EQ(served.readBack(*served.fresh), served.bytes);
}

// Opt-in (KORVID_LARGE_TESTS=1): while a client reserves 1 GiB on a server
// in a process of its own (its files limited to 3 GiB), a second client's
// ping is answered within 100 ms and its read within the busy timeout.
TEST(CommitServerBusyLarge, WhileAClientReservesAGibibyteOthersAreAnswered) {
    if (!largeTests())
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to reserve 1 GiB";
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "large.kcdb";
    CommitDatabase::create(path, "")->close();
    const std::string socketPath = folder.file("s");
    ServerProcess server(path, socketPath, uint64_t(3) << 30);
    ASSERT_EQ(server.firstLine(), "Waiting at " + socketPath);
    const Blob bytes(100, 7);
    const BlobId stored(KorvidTest::kTableLayout, bytes);
    auto reader = CommitDatabaseRemote::connectLocal(socketPath);
    ASSERT_TRUE(reader->createBlob(stored, KorvidTest::kTableLayout, bytes));

    const BlobId reserved(KorvidTest::sequence20(9));
    auto writer = std::async(std::launch::async, [&] {
        return failureOf([&] {
            CommitDatabaseRemote::connectLocal(socketPath)->createZeroBlob(reserved, KorvidTest::kTableLayout,
                                                                          uint64_t(1) << 30);
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto other = CommitDatabaseRemote::connectLocal(socketPath);
    auto pinged = std::chrono::steady_clock::now();
    other->ping();
    EXPECT_LT(millisecondsSince(pinged), 100.0);
    const auto read = std::chrono::steady_clock::now();
    const std::string failure = failureOf([&] {
        Blob back(bytes.size());
        other->readBlob(stored, back.data(), back.size(), 0);
        EXPECT_EQ(back, bytes);
    });
    EXPECT_LT(millisecondsSince(read), double(SQLite::defaultBusyTimeout) + 2000.0);
    if (!failure.empty()) {
        EXPECT_EQ(failure.rfind("Database is busy", 0), 0u) << failure;
    }
    pinged = std::chrono::steady_clock::now();
    other->ping();
    EXPECT_LT(millisecondsSince(pinged), 100.0);
    ASSERT_EQ(writer.wait_for(std::chrono::seconds(120)), std::future_status::ready);
    EXPECT_EQ(writer.get(), "");
}

} // namespace KORVID_UNITY_ID
