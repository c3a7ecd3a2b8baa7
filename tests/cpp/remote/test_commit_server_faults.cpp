#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_TestDatabase.h"
#include "Korvid_Socket.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Korvid;

namespace {

uint64_t threadCount() {
    uint64_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(::sysconf(_SC_PAGESIZE));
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

// Retries what SQLite refused because another client held the file's lock.
template <class F>
auto retryBusy(F f) -> decltype(f()) {
    for (int attempt = 0;; ++attempt) {
        try {
            return f();
        } catch (const Error& error) {
            if (attempt >= 200 || error.message().find("busy") == std::string::npos)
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
        EXPECT_EQ(Commit::commitId(*data, codec), data->header()->commitId()) << data->header()->label();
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
    [[maybe_unused]] const uint64_t bytesAtStart = residentBytes();

    const int clients = 32;
    std::atomic<uint64_t> committed{0}, reads{0}, failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            try {
                KorvidTest::CommitFixture f(retryBusy([&] { return CommitDatabase::connectLocal(folder.file("s")); }));
                const auto storage = f.database->commitDatabasing();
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
                            return f.setText("", "c" + std::to_string(c) + "-" + std::to_string(i), uint8_t(1 + c),
                                             std::to_string(i));
                        });
                        ++committed;
                    } else {
                        const auto ids = storage->commitIds();
                        if (!ids.empty() && !storage->commitData(*ids.begin()))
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
    const int64_t grown = int64_t(residentBytes()) - int64_t(bytesAtStart);
    EXPECT_LT(grown, int64_t(96) << 20) << "resident memory grew by " << grown << " bytes";
#endif
    server->stop();
    EXPECT_EQ(server->clientCount(), 0u);
    expectEveryCommitVerifies(path, committed.load() + 1);
}

namespace {

// The server program in a process of its own, on a UNIX path: started, and
// killed or stopped by the test. Its first line names the address.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& database, const std::string& socketPath) {
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::execl(KORVID_COMMIT_SERVER, KORVID_COMMIT_SERVER, database.c_str(), "unix", socketPath.c_str(), "60",
                    static_cast<char*>(nullptr));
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
