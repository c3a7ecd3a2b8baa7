// The waits of sockets and connections under a thread's WaitCheck: ended
// within a slice of the check saying stop, left as they were without one.
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallPing.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_Socket.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"

#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using std::chrono::milliseconds;

namespace {

// Stored from inside a signal handler, where a plain bool would not do, and read by the check on
// the waiting thread.
std::atomic<bool> g_signalled{false};
bool stopWhenSignalled() { return g_signalled.load(); }

} // namespace

// All the cases share one check, and each sets its own deadline 150 ms ahead. A wait must fail no
// earlier than that deadline and less than kLateAfterStop past it.
TEST(WaitCheck, EverySocketWaitEndsWithinASliceOfStop) {
    const KorvidTest::TempFolder folder;
    struct Case {
        const char* name;
        std::function<void()> wait;
    };
    // far stays open and silent for the whole test. Were it closed, recv on near would meet the
    // end of the stream instead of waiting.
    auto [near, far] = KorvidTest::socketPair();
    auto listening = KorvidTest::listeningLoopback();
    // A UNIX listener whose backlog is full keeps the next connect waiting.
    const std::string crowded = folder.file("crowded");
    auto crowdedSocket = Socket::createPassiveLocal(crowded);
    crowdedSocket->listen(0);
    std::vector<std::shared_ptr<Socket>> queued;
    // Three connects are more than a backlog of 0 takes. They are non-blocking, so one that finds
    // no room fails at once instead of hanging the setup, and their results don't matter.
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", crowded.c_str());
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        queued.push_back(std::make_shared<Socket>(fd, AF_UNIX, "queued"));
    }
    // 64 << 20 is 67,108,864 bytes, far more than the socket buffers hold, so a send with no
    // reader has to block.
    const Blob bytes(64 << 20);
    // Left alone, each wait would outlast the 150 ms: waitReadable, for one, has a limit of 10
    // whole seconds.
    const Case cases[] = {
        {"waitReadable", [&] { near->waitReadable(10); }},
        {"acceptNonBlock", [&] { listening->acceptNonBlock(10); }},
        {"recv", [&] {
             uint8_t byte = 0;
             near->recv(&byte, 1);
         }},
        {"send to a peer that reads nothing", [&] { near->send(bytes.data(), bytes.size()); }},
        {"connectLocal to a full backlog", [&] { Socket::connectLocal(crowded); }},
    };
    const WaitCheck::Scope checked(&KorvidTest::stopWhenDue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto due = KorvidTest::stopIn(milliseconds(150));
        const Error error = KorvidTest::interruption(c.wait);
        EXPECT_EQ(error.domain(), "WaitErrors");
        EXPECT_EQ(error.component(), "Korvid.Socket");
        // An error before the deadline would mean that something other than the check ended the
        // wait.
        EXPECT_GE(KorvidTest::WaitClock::now(), due);
        EXPECT_LT(KorvidTest::since(due), KorvidTest::kLateAfterStop);
        EXPECT_GE(KorvidTest::g_asked.load(), 1);
    }
}

TEST(WaitCheck, AWaitTheCheckLetsGoOnEndsAsItWould) {
    auto [near, far] = KorvidTest::socketPair();
    const WaitCheck::Scope checked(&KorvidTest::stopWhenDue);
    // A minute away, so the check is asked throughout the test but does not say stop.
    KorvidTest::stopIn(milliseconds(60000));
    // A timeout of its own, sliced: false after the whole second.
    const auto start = KorvidTest::WaitClock::now();
    EXPECT_FALSE(near->waitReadable(1));
    // 990 rather than 1000 leaves a little room for rounding between the clocks.
    EXPECT_GE(KorvidTest::since(start), milliseconds(990));
    // Several asks within one second show that the wait was cut in slices, not made in a single
    // call.
    EXPECT_GE(KorvidTest::g_asked.load(), 5);
    // Data that comes after a few slices is received.
    std::thread sender([far = far] {
        std::this_thread::sleep_for(milliseconds(350));
        const uint8_t byte = 7;
        far->send(&byte, 1);
    });
    uint8_t byte = 0;
    EXPECT_EQ(near->recv(&byte, 1), 1u);
    EXPECT_EQ(byte, 7);
    sender.join();
    // Once sliced, the socket still blocks a thread without a check until data comes.
    std::thread unchecked([near = near] {
        uint8_t got = 0;
        EXPECT_EQ(near->recv(&got, 1), 1u);
        EXPECT_EQ(got, 9);
    });
    // A silence long enough to expose a short receive limit or a non-blocking mode left on the
    // descriptor by the slices: the other thread's recv would then fail before the 9 is sent.
    std::this_thread::sleep_for(milliseconds(300));
    const uint8_t nine = 9;
    far->send(&nine, 1);
    unchecked.join();
}

TEST(WaitCheck, WithoutACheckAWaitIsOneCallForItsWholeTime) {
    auto [near, far] = KorvidTest::socketPair();
    // The deadline is already past, so a check would stop the wait at once. No Scope is installed
    // here, so the count of asks must stay 0.
    KorvidTest::stopIn(milliseconds(-1));
    const auto start = KorvidTest::WaitClock::now();
    EXPECT_FALSE(near->waitReadable(1));
    EXPECT_GE(KorvidTest::since(start), milliseconds(990));
    EXPECT_EQ(KorvidTest::g_asked.load(), 0);
    // The pair's own 10-second receive limit still reads as the error it was.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // 0 s and 200,000 µs, that is 200 ms, so the limit runs out quickly. recv then fails with
    // EAGAIN, whose text the expected message carries.
    const timeval limit{0, 200000};
    ::setsockopt(fds[0], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Socket limited(fds[0], AF_UNIX, "Socket(limited)");
    // Holds the other end open, so that recv meets silence and not the end of the stream.
    Socket other(fds[1], AF_UNIX, "Socket(other)");
    uint8_t byte = 0;
    // A limit set on the socket itself is reported under GeneralErrors, not as an interruption
    // under WaitErrors.
    expectError(caught([&] { limited.recv(&byte, 1); }), "Korvid.Socket", "GeneralErrors", 1,
                "the function recv failed with error Resource temporarily unavailable [Socket(limited)].");
}

TEST(WaitCheck, ASignalIsLookedAtAtOnce) {
    // The flags stay zero, without SA_RESTART, so a blocking call that the signal hits returns
    // EINTR instead of being resumed by the kernel.
    struct sigaction action {};
    action.sa_handler = [](int) { g_signalled = true; };
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    auto [near, far] = KorvidTest::socketPair();
    g_signalled = false;
    const WaitCheck::Scope checked(&stopWhenSignalled);
    // Taken on the waiting thread, since pthread_self inside the lambda would name the signaller.
    // The signal must reach this very thread to break its recv.
    const pthread_t waiter = ::pthread_self();
    KorvidTest::WaitClock::time_point sent;
    std::thread signaller([&] {
        std::this_thread::sleep_for(milliseconds(120));
        sent = KorvidTest::WaitClock::now();
        ::pthread_kill(waiter, SIGUSR1);
    });
    uint8_t byte = 0;
    const Error error = KorvidTest::interruption([&] { near->recv(&byte, 1); });
    // Joined before the old action is put back, as SIGUSR1 arriving under the default action would
    // end the process. The join also makes sent readable without a race.
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(error.domain(), "WaitErrors");
    EXPECT_LT(KorvidTest::since(sent), KorvidTest::kLateAfterStop);
}

// A call whose reply never comes: stopped, the connection is closed (the
// peer sees it), and the next call says why instead of reading the late reply.
TEST(WaitCheck, AnInterruptedCallClosesItsConnection) {
    auto [near, far] = KorvidTest::socketPair();
    auto client = RPCConnection::make(near, RPCProtocol::makeRemoteCommitDatabasing());
    {
        // The scope ends with this block. The deadline has passed by then, so later waits on this
        // thread would be stopped too if the check were still in place.
        const WaitCheck::Scope checked(&KorvidTest::stopWhenDue);
        const auto due = KorvidTest::stopIn(milliseconds(150));
        const Error error = KorvidTest::interruption([&] { client->call("Korvid.Test", RPCPacketCallPing::make()); });
        expectError(error, "Korvid.Socket", "WaitErrors", 0, "The wait was interrupted [Socket(pair-a)].");
        EXPECT_LT(KorvidTest::since(due), KorvidTest::kLateAfterStop);
    }
    EXPECT_TRUE(client->isClosed());
    // The ping was sent before the wait for its reply began, so it still sits in the socket's
    // buffer. The server reads it first, and only then finds the stream ended by the client's
    // close.
    auto server = RPCConnection::make(far, RPCProtocol::makeRemoteCommitDatabasing());
    ASSERT_TRUE(server->receiveMessage());
    uint64_t size = 0;
    EXPECT_EQ(server->receivePacket("Korvid.Test", size)->kind(), RPCPacketCallPing::packetKind);
    EXPECT_FALSE(server->receiveMessage());
    // Calling, sending and receiving are all refused with this text and code 1, whereas the
    // interruption itself had code 0.
    const std::string closed = "The connection is closed: a call on it was interrupted before its reply came.";
    for (const auto& next : std::vector<std::function<void()>>{
             [&] { client->call("Korvid.Test", RPCPacketCallPing::make()); },
             [&] { client->sendPacket(RPCPacketCallPing::make()); },
             [&] { client->receiveMessage(); },
         })
        expectError(caught(next), "Korvid.RPCConnection", "WaitErrors", 1, closed);
}

} // namespace KORVID_UNITY_ID
