/*
 * Drives Socket over real UNIX and loopback TCP sockets and pins what callers see of it: path
 * checks, waits, shutdown, connect failures and SIGPIPE blocking. A passive socket is bound first
 * and refuses clients until it listens; after that a connect completes before the accept, so one
 * thread can play both sides. System failures are compared through expectSystemError, which makes
 * the function name and the bracketed context part of what is tested. Descriptor counts around
 * failing calls show that nothing is left open.
 */
#include "Korvid_Socket.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kComponent = "Korvid.Socket";

// "the function F failed with error T [C]." under the socket's component.
void expectSystemError(const Error& e, const std::string& function, const std::string& text,
                       const std::string& context) {
    // Checks made by Socket itself take the same form as failures of the system, for example "the
    // function connect failed with error the path is empty [Socket()]."
    expectError(e, kComponent, "GeneralErrors", 1,
                "the function " + function + " failed with error " + text + " [" + context + "].");
}

// The directory being read has a descriptor of its own, which is counted too. Only the difference
// between two counts has a meaning, and only while no other thread opens or closes descriptors.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A path of exactly `size` bytes inside the folder.
std::string pathOfSize(const KorvidTest::TempFolder& folder, std::size_t size) {
    // The folder's path plus "s" must not be longer than size, because the subtraction is
    // unsigned. A start of 30 bytes and a size of 108 gives 78 filling characters.
    std::string path = folder.file("s");
    path += std::string(size - path.size(), 'x');
    return path;
}

} // namespace

TEST(Socket, UnixPathsThatWouldAddressAnotherSocketAreRefused) {
    const KorvidTest::TempFolder folder;
    // One byte over the limit: the address field on Linux has 108 bytes, and the closing NUL takes
    // one of them. Cut to fit, the path would name a different file.
    const std::string tooLong = pathOfSize(folder, 108);
    // Read as a C string this path ends after the "a" and would address that file. The NUL is
    // appended as a string of length one because a plain literal would stop at it.
    const std::string withNul = folder.file("a") + std::string(1, '\0') + "b";
    struct Case {
        std::string path;
        std::string context;
        std::string text;
    };
    const Case cases[] = {
        {"", "Socket()", "the path is empty"},
        {tooLong, "Socket(" + tooLong + ")", "the path is 108 bytes long, a UNIX socket path holds 107 at most"},
        {withNul, "Socket(" + folder.file("a") + "\\0b)", "the path holds a NUL byte"},
    };
    const int before = openDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both factories give the same text and context for a bad path; only the function named
        // differs, connect for a client and bind for a server.
        expectSystemError(caught([&] { Socket::connectLocal(c.path); }), "connect", c.text, c.context);
        expectSystemError(caught([&] { Socket::createPassiveLocal(c.path); }), "bind", c.text, c.context);
    }
    // Refused before any descriptor was made, and nothing was bound.
    EXPECT_EQ(openDescriptors(), before);
    // A path shortened by the system would have left a socket file under the shorter name in this
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // 107 bytes, the most an address holds, is the path itself.
    const std::string longest = pathOfSize(folder, 107);
    auto passive = Socket::createPassiveLocal(longest);
    EXPECT_EQ(passive->sockname(), longest);
    EXPECT_EQ(passive->description(), "Socket(" + longest + ")");
}

TEST(Socket, APassiveUnixSocketFileIsForItsOwnerOnly) {
    const KorvidTest::TempFolder folder;
    const std::string path = folder.file("server");
    auto passive = Socket::createPassiveLocal(path);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // The mask drops the file type bits. With a common umask of 022 a plain bind would leave 0755,
    // so the owner-only mode has to come from createPassiveLocal.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(Socket, UnixClientAndServerExchangeBytes) {
    const KorvidTest::TempFolder folder;
    const std::string path = folder.file("server");
    auto passive = Socket::createPassiveLocal(path);
    // Refused until it listens.
    expectSystemError(caught([&] { Socket::connectLocal(path); }), "connect", "Connection refused",
                      "Socket(" + path + ")");
    passive->listen(16);
    // A timeout of zero only looks: no client waiting is a null result, not an error.
    EXPECT_EQ(passive->acceptNonBlock(0), nullptr);

    auto client = Socket::connectLocal(path);
    auto served = passive->acceptNonBlock(2);
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(client->description(), "Socket(" + path + ")");
    // An accepted UNIX socket takes the listening socket's description.
    EXPECT_EQ(served->description(), passive->description());
    // The client never bound a path, so its end has no name and the descriptor number stands in
    // for it.
    EXPECT_EQ(served->peername(), std::to_string(served->descriptor()));
    EXPECT_EQ(passive->sockname(), path);
    // A UNIX socket has no TCP delay option: noDelay reads as true and setting it to false changes
    // nothing, without an error.
    EXPECT_TRUE(client->noDelay());
    client->setNoDelay(false);
    EXPECT_TRUE(client->noDelay());

    // An empty send accepts a null pointer and delivers nothing, which is why the other end is
    // still not readable.
    EXPECT_EQ(client->send(nullptr, 0), 0u);
    EXPECT_FALSE(served->waitReadable(0));
    const std::string hello = "hello";
    EXPECT_EQ(client->send(KorvidTest::bytesOf(hello), hello.size()), hello.size());
    EXPECT_TRUE(served->waitReadable(2));
    uint8_t buffer[16];
    EXPECT_EQ(served->recv(buffer, sizeof buffer), hello.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), hello.size()), hello);

    // An orderly close is readable and reads as 0 bytes.
    client->close();
    // Closing twice is allowed; the second call must not raise.
    client->close();
    EXPECT_TRUE(client->isClosed());
    EXPECT_TRUE(served->waitReadable(2));
    EXPECT_EQ(served->recv(buffer, sizeof buffer), 0u);
}

TEST(Socket, WaitsOnAClosedSocketOrWithANegativeTimeoutRaiseAtOnce) {
    const KorvidTest::TempFolder folder;
    auto passive = Socket::createPassiveLocal(folder.file("server"));
    passive->listen(16);
    auto [a, b] = KorvidTest::socketPair();
    // A negative timeout is an error and not a wait without end. It is tried while the sockets are
    // open, so the closed check cannot be what answers.
    expectSystemError(caught([&] { a->waitReadable(-1); }), "select", "Invalid argument", "waitReadable");
    expectSystemError(caught([&] { passive->acceptNonBlock(-1); }), "select", "Invalid argument", "acceptNonBlock");
    a->close();
    passive->close();
    // The waits below ask for 5 seconds each, so finishing both within one second shows that
    // neither began to wait.
    const auto started = std::chrono::steady_clock::now();
    expectSystemError(caught([&] { a->waitReadable(5); }), "select", "the socket is closed", "waitReadable");
    expectSystemError(caught([&] { passive->acceptNonBlock(5); }), "select", "the socket is closed", "acceptNonBlock");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(Socket, ShutdownOfAnUnknownSideShutsTheReadingSide) {
    auto [a, b] = KorvidTest::socketPair();
    // 5 is none of SHUT_RD, SHUT_WR and SHUT_RDWR, which are 0, 1 and 2 on Linux.
    a->shutdown(5);
    uint8_t byte;
    // The other end is open and has sent nothing; the shut reading side alone makes the socket
    // readable, with 0 bytes as the end of the stream.
    EXPECT_TRUE(a->waitReadable(2));
    EXPECT_EQ(a->recv(&byte, 1), 0u);
    // Writing still works.
    EXPECT_EQ(a->send(&byte, 1), 1u);
}

TEST(Socket, AVanishedPeerIsAnErrorNotASignal) {
    auto [a, b] = KorvidTest::socketPair();
    b->close();
    // SIGPIPE is left unblocked here: the send itself must not raise it.
    Socket::blockSigPipe(false);
    const std::string bytes(1024, 'x');
    expectSystemError(caught([&] {
                          // Up to 100 sends give the broken pipe room to show, and the first error
                          // leaves the loop.
                          for (int i = 0; i < 100; ++i)
                              a->send(KorvidTest::bytesOf(bytes), bytes.size());
                      }),
                      "send", "Broken pipe", "Socket(pair-a)");
}

TEST(Socket, SigPipeIsBlockedPerThreadAndByEveryClientFactory) {
    // Both flags start as the opposite of what is expected, so a value the thread failed to set
    // would fail the test.
    bool inThread = false;
    bool afterUnblock = true;
    // The signal mask belongs to a thread, so the changes are made in a thread of their own and
    // leave the test's thread as it was.
    std::thread([&] {
        Socket::blockSigPipe(true);
        inThread = Socket::isSigPipeBlocked();
        Socket::blockSigPipe(false);
        afterUnblock = Socket::isSigPipeBlocked();
    }).join();
    EXPECT_TRUE(inThread);
    EXPECT_FALSE(afterUnblock);

    const KorvidTest::TempFolder folder;
    auto local = Socket::createPassiveLocal(folder.file("server"));
    local->listen(16);
    auto inet = KorvidTest::listeningLoopback();
    const std::string port = KorvidTest::portOf(*inet);
    const std::vector<std::pair<std::string, std::function<void()>>> factories{
        {"connectLocal", [&] { Socket::connectLocal(folder.file("server")); }},
        {"connect", [&] { Socket::connect("127.0.0.1", port, 2); }},
    };
    for (const auto& [name, connect] : factories) {
        bool blocked = false;
        // A new thread inherits the mask of its creator, so SIGPIPE is unblocked first. Otherwise
        // a mask blocked earlier would pass the check whatever the factory did.
        std::thread([&] {
            Socket::blockSigPipe(false);
            connect();
            blocked = Socket::isSigPipeBlocked();
        }).join();
        EXPECT_TRUE(blocked) << name;
    }
}

TEST(Socket, LoopbackClientsDescribeTheirOwnLocalAddress) {
    auto passive = KorvidTest::listeningLoopback();
    const std::string port = KorvidTest::portOf(*passive);
    EXPECT_EQ(passive->description(), "Socket(127.0.0.1:" + port + ")");
    EXPECT_EQ(passive->sockname(), "127.0.0.1:" + port);

    auto client = Socket::connect("127.0.0.1", port, 2);
    EXPECT_FALSE(client->isNonBlock());
    EXPECT_EQ(client->description(), "Socket(" + client->sockname() + ")");
    EXPECT_EQ(client->sockname().rfind("127.0.0.1:", 0), 0u);
    EXPECT_EQ(client->peername(), "127.0.0.1:" + port);
    auto served = passive->accept();
    EXPECT_EQ(served->peername(), client->sockname());
    EXPECT_EQ(served->description(), "Socket(127.0.0.1:" + port + ")");

    client->setNoDelay(true);
    EXPECT_TRUE(client->noDelay());
    client->setNoDelay(false);
    EXPECT_FALSE(client->noDelay());
    passive->setNonBlock(true);
    EXPECT_TRUE(passive->isNonBlock());
    EXPECT_EQ(passive->acceptNonBlock(0), nullptr);
}

TEST(Socket, ConnectFailuresNameTheFunctionAndTheAddressAsked) {
    const std::string port = KorvidTest::freeLoopbackPort();
    const int before = openDescriptors();
    expectSystemError(caught([&] { Socket::connect("127.0.0.1", port, 2); }), "connect", "Connection refused",
                      "Socket(127.0.0.1:" + port + ")");
    // A service name the system does not know: resolved locally, no traffic.
    const Error service = caught([] { Socket::connect("127.0.0.1", "no-such-korvid-service", 2); });
    // The rest of the message comes from the system's resolver and can differ between systems, so
    // only its beginning is compared.
    EXPECT_EQ(service.message().rfind("the function getaddrinfo failed with error ", 0), 0u) << service.message();
    // A host no resolver can ask for: a label longer than 63 bytes.
    const std::string host = std::string(64, 'k') + ".invalid";
    const Error unknown = caught([&] { Socket::connect(host, "80", 2); });
    EXPECT_EQ(unknown.message().rfind("the function getaddrinfo failed with error ", 0), 0u) << unknown.message();
    EXPECT_NE(unknown.message().find("[Socket(" + host + ":80)]."), std::string::npos);
    EXPECT_EQ(openDescriptors(), before);

    const KorvidTest::TempFolder folder;
    const std::string missing = folder.file("none");
    expectSystemError(caught([&] { Socket::connectLocal(missing); }), "connect", "No such file or directory",
                      "Socket(" + missing + ")");
    // The system's connect needs a descriptor to work on, so here the count shows that it is
    // closed again after the failure.
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Socket, AConnectThatGetsNoAnswerTimesOutAndClosesItsDescriptor) {
    // A listener whose queue is full drops the handshakes that follow, so a
    // loopback connect waits for an answer that does not come.
    auto passive = KorvidTest::listeningLoopback(0);
    const std::string port = KorvidTest::portOf(*passive);
    // Keeps the connections that succeeded open while the later attempts run.
    std::vector<std::shared_ptr<Socket>> queued;
    bool timedOut = false;
    // How many connects get through before the queue is full is up to the system, so a few are
    // tried and the first timeout ends the loop.
    for (int attempt = 0; attempt < 4 && !timedOut; ++attempt) {
        // Counted anew for each attempt, because each connect that succeeded keeps one more
        // descriptor open.
        const int before = openDescriptors();
        try {
            queued.push_back(Socket::connect("127.0.0.1", port, 1));
        } catch (const Error& e) {
            expectSystemError(e, "select", "Timeout", "Socket(127.0.0.1:" + port + ")");
            EXPECT_EQ(openDescriptors(), before);
            timedOut = true;
        }
    }
    EXPECT_TRUE(timedOut);
}

TEST(Socket, WaitsReachDescriptorsAboveTheSelectLimit) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // A descriptor can only be made below the soft limit, so 2100 leaves some room above 2048.
    if (limit.rlim_cur < 2100)
        GTEST_SKIP() << "descriptors above 2048 are not available here";
    auto [a, b] = KorvidTest::socketPair();
    // F_DUPFD gives the lowest free descriptor from 2048 up, beyond the 1024 that a select set
    // usually holds. It refers to the same end of the pair as b, so what a sends can be read
    // there.
    const int high = ::fcntl(b->descriptor(), F_DUPFD, 2048);
    ASSERT_GE(high, 2048);
    Socket far(high, AF_UNIX, "Socket(far)");
    EXPECT_FALSE(far.waitReadable(0));
    const uint8_t byte = 1;
    a->send(&byte, 1);
    EXPECT_TRUE(far.waitReadable(2));
}

TEST(Socket, AnInterruptedWaitIsNotReported) {
    struct sigaction action {};
    // The handler does nothing but has to exist, since SIGUSR1 by default ends the process. No
    // SA_RESTART is set, so a signal interrupts the system call that is waiting.
    action.sa_handler = [](int) {};
    struct sigaction previous {};
    ::sigaction(SIGUSR1, &action, &previous);
    auto [a, b] = KorvidTest::socketPair();
    const pthread_t waiter = ::pthread_self();
    std::atomic<bool> done{false};
    // Sends up to five signals 20 ms apart, about 100 ms in all, and then the byte. The wait of 5
    // seconds has to outlast the signals and return true for the byte.
    std::thread interrupter([&] {
        for (int i = 0; i < 5 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_kill(waiter, SIGUSR1);
        }
        const uint8_t byte = 1;
        a->send(&byte, 1);
    });
    EXPECT_TRUE(b->waitReadable(5));
    done = true;
    // The thread is joined before the old action is restored, because a late SIGUSR1 under the
    // default action would end the process.
    interrupter.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
}

} // namespace KORVID_UNITY_ID
