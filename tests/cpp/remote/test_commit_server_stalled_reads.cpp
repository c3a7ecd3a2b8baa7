// The commit server beside a client that stopped reading a large read: writers go on, finishing does not wait for it.
#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallReadBlob.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamTokenBinaryCodec.h"

#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using std::chrono::steady_clock;

namespace {

double secondsSince(steady_clock::time_point start) {
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

// The state letter of /proc/<pid>/stat: 'T' once a stop has taken effect.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// A client in a process of its own that sends a read of `request` and reads
// `readFirst` bytes of the reply, then stops itself. Only system calls run
// after the fork: the test's other threads may hold the allocator's locks.
class StoppedReader {
public:
    StoppedReader(const std::string& path, const Blob& request, uint64_t readFirst) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        _pid = ::fork();
        if (_pid == 0) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                ::_exit(2);
            for (uint64_t sent = 0; sent < request.size();) {
                const ssize_t n = ::send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    ::_exit(3);
                sent += uint64_t(n);
            }
            static uint8_t buffer[1 << 16];
            for (uint64_t read = 0; read < readFirst;) {
                const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
                if (n <= 0)
                    ::_exit(4);
                read += uint64_t(n);
            }
            ::raise(SIGSTOP);
            // Resumed: the rest of the reply, or the connection's end.
            while (::recv(s, buffer, sizeof buffer, 0) > 0) {
            }
            ::_exit(0);
        }
    }
    ~StoppedReader() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return _pid; }
    // Waits (10 s at most) for the process to show it is stopped.
    bool waitStopped() const {
        const auto start = steady_clock::now();
        while (secondsSince(start) < 10) {
            if (processState(_pid) == 'T')
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t _pid = -1;
};

} // namespace

// A client stopped midway through a read far larger than the sockets hold:
// another client's writes are answered at once, and finish ends its thread
// while it is still stopped, the thread logging the finish's stop. A blob
// of 1 GiB, reserved (zero bytes) and frozen: the server reads no more of
// it than the sockets take.
TEST(CommitServerStalledReads, AStoppedReaderKeepsNoWriterOutAndFinishDoesNotWaitForIt) {
    const uint64_t size = uint64_t(1) << 30;
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "stalled.kcdb";
    const BlobLayout layout("uchar", 1);
    const BlobId large(layout, KorvidTest::blobOf("stands for a gibibyte of zeros"));
    {
        auto database = CommitDatabase::create(path, "");
        auto storage = database->commitDatabasing();
        ASSERT_TRUE(storage->createZeroBlob(large, layout, size));
        ASSERT_TRUE(storage->freezeBlob(large));
        database->close();
    }
    const std::string socketPath = folder.file("s");
    auto logger = LoggerReport::make(10);
    auto server = CommitDatabaseServer::make(path, Socket::createPassiveLocal(socketPath), logger,
                                             Cancelation::make(), 1);
    server->start();

    const auto codec = StreamTokenBinaryCodec::instance();
    const Blob payload = encodePacketMessage(codec->createEncoder(), codec, *RPCPacketCallReadBlob::make(large, size, 0));
    Blob request(8);
    for (int i = 0; i < 8; ++i)
        request[i] = uint8_t(uint64_t(payload.size()) >> (56 - 8 * i));
    request.insert(request.end(), payload.begin(), payload.end());
    StoppedReader reader(socketPath, request, uint64_t(1) << 20);
    ASSERT_GT(reader.pid(), 0);
    ASSERT_TRUE(server->step(5));
    ASSERT_TRUE(reader.waitStopped()) << "state " << processState(reader.pid());

    // The writer's requests are served by the owner's steps meanwhile.
    const Blob bytes = KorvidTest::blobOf("written beside a stopped reader");
    const BlobId written(layout, bytes);
    const auto started = steady_clock::now();
    auto writer = std::async(std::launch::async, [&]() -> std::string {
        try {
            auto remote = CommitDatabaseRemote::connectLocal(socketPath);
            remote->beginTransaction(TransactionMode::Immediate);
            remote->createBlob(written, layout, bytes);
            remote->commit();
            return remote->blobInfo(written) ? "committed" : "lost";
        } catch (const Error& error) {
            return error.what();
        }
    });
    while (writer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && secondsSince(started) < 60)
        server->step(1);
    ASSERT_EQ(writer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(writer.get(), "committed");
    EXPECT_LT(secondsSince(started), 5.0) << "the writer waited for the stopped reader's lock";
    EXPECT_EQ(processState(reader.pid()), 'T');

    // Still stopped: finishBefore counts its thread as running; finish ends
    // it (bounded here: a finish that waits is ended by ending the reader).
    EXPECT_EQ(server->finishBefore(1), 1u);
    const auto finishing = steady_clock::now();
    auto finished = std::async(std::launch::async, [&] { server->finish(); });
    if (finished.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "finish waited for the stopped reader";
        ::kill(reader.pid(), SIGKILL);
    }
    finished.get();
    EXPECT_LT(secondsSince(finishing), 3.0);
    EXPECT_EQ(server->clientCount(), 0u);
    EXPECT_EQ(processState(reader.pid()), 'T');
    EXPECT_EQ(CommitDatabase::open(path, true)->commitDatabasing()->blobInfo(written)->size(), bytes.size());

    // The reader's thread says it was stopped by the finish, as the stop
    // it is.
    int stopped = 0;
    for (const auto& line : logger->messages()) {
        EXPECT_EQ(line.find("unknown exception"), std::string::npos) << line;
        if (line.starts_with("WNG:[") && line.find("]:Stopped by finish: ") != std::string::npos &&
            line.find(":WaitErrors:0:The wait was interrupted [") != std::string::npos)
            ++stopped;
    }
    EXPECT_EQ(stopped, 1);
}

} // namespace KORVID_UNITY_ID
