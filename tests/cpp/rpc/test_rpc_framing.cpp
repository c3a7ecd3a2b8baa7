#include "Korvid_RPCMessage.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_RPCMessageReader.h"
#include "Korvid_RPCMessageWriter.h"
#include "Korvid_Socket.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestResident.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <thread>

#include <sys/socket.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

using State = RPCMessageReader::State;

// The framing as a program written against it sees it.
using SocketPtr = std::shared_ptr<Socket>;
KORVID_PIN(std::shared_ptr<RPCMessageReader> (*)(SocketPtr), &RPCMessageReader::make);
KORVID_PIN(bool (RPCMessageReader::*)(), &RPCMessageReader::read);
KORVID_PIN(bool (RPCMessageReader::*)(uint64_t), &RPCMessageReader::advance);
KORVID_PIN(uint64_t (RPCMessageReader::*)() const, &RPCMessageReader::wanted);
KORVID_PIN(uint8_t* (RPCMessageReader::*)(), &RPCMessageReader::cursor);
KORVID_PIN(void (RPCMessageReader::*)(), &RPCMessageReader::markClosed);
KORVID_PIN(State (RPCMessageReader::*)() const, &RPCMessageReader::state);
KORVID_PIN(Blob (RPCMessageReader::*)(), &RPCMessageReader::takeMessage);
static_assert(int32_t(State::Header) == 0 && int32_t(State::Body) == 1 && int32_t(State::Complete) == 2 &&
              int32_t(State::Closed) == 3);
KORVID_PIN(std::shared_ptr<RPCMessageWriter> (*)(SocketPtr), &RPCMessageWriter::make);
KORVID_PIN(uint64_t (RPCMessageWriter::*)(const Blob&), &RPCMessageWriter::send);
KORVID_PIN(void (RPCMessageWriter::*)(const Blob&, const Blob&), &RPCMessageWriter::sendParts);
KORVID_PIN(void (*)(const std::string&, const std::string&, uint64_t), &RPCMessage::checkSize);
KORVID_PIN(Error (*)(const std::string&, const std::string&, uint64_t, uint64_t), &RPCMessageErrors::messageTooLarge);
KORVID_PIN(Error (*)(const std::string&, const std::string&), &RPCMessageErrors::emptyPayload);

Blob prefixOf(uint64_t size) {
    Blob prefix(8);
    RPCMessage::writePrefix(prefix.data(), size);
    return prefix;
}

void sendAll(Socket& socket, const Blob& bytes) { socket.send(bytes.data(), bytes.size()); }

// Reads until the reader says it is done.
void readWhole(RPCMessageReader& reader) {
    while (reader.read()) {
    }
}

bool nothingWaiting(Socket& socket) {
    uint8_t byte;
    return ::recv(socket.descriptor(), &byte, 1, MSG_DONTWAIT) == -1 && errno == EAGAIN;
}

// The bytes the socket holds, left where they are.
uint64_t waiting(Socket& socket) {
    Blob bytes(1 << 20);
    const ssize_t n = ::recv(socket.descriptor(), bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    return n < 0 ? 0 : static_cast<uint64_t>(n);
}

Blob frameOf(const Blob& payload) { return KorvidTest::concat({prefixOf(payload.size()), payload}); }

#if !defined(__SANITIZE_ADDRESS__)
// Runs `run` in a child process whose address space may grow by `room` bytes
// beyond what it maps at the start; what `run` returns (empty when all held)
// comes back, or why the child gave nothing (within a minute).
std::string inChildWithRoom(uint64_t room, const std::function<std::string()>& run) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const rlimit limit{KorvidTest::addressSpaceBytes() + room, RLIM_INFINITY};
        std::string outcome;
        // Whatever happens, the child ends here.
        try {
            outcome = ::setrlimit(RLIMIT_AS, &limit) == 0 ? run() : "no limit";
        } catch (const std::exception& exception) {
            outcome = std::string("raised ") + exception.what();
        } catch (...) {
            outcome = "raised";
        }
        if (outcome.empty())
            outcome = "held";
        [[maybe_unused]] const ssize_t written = ::write(fds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string outcome;
    pollfd entry{fds[0], POLLIN, 0};
    for (int i = 0; i < 600 && ::poll(&entry, 1, 100) >= 0; ++i) {
        if (!(entry.revents & (POLLIN | POLLHUP)))
            continue;
        char bytes[256];
        const ssize_t n = ::read(fds[0], bytes, sizeof bytes);
        if (n <= 0)
            break;
        outcome.append(bytes, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (outcome.empty())
        return "the child gave nothing";
    return outcome == "held" ? "" : outcome;
}
#endif

} // namespace

TEST(RPCMessage, SizesFromOneToTheLargestSignedInt32AreAccepted) {
    RPCMessage::checkSize("C", "op", 1);
    RPCMessage::checkSize("C", "op", 2147483647);
    expectError(caught([] { RPCMessage::checkSize("C", "op", 0); }), "C", "RPCMessageErrors", 1,
                "the message announces an empty payload [op].");
    expectError(caught([] { RPCMessage::checkSize("C", "op", 2147483648); }), "C", "RPCMessageErrors", 0,
                "message size 2147483648 is greater than 2147483647 [op].");
    EXPECT_EQ(prefixOf(0x0102030405060708), (Blob{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RPCMessage::readPrefix(prefixOf(0x0102030405060708).data()), 0x0102030405060708u);
}

TEST(RPCMessageReader, ThePrefixMayArriveOneByteAtATime) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    const Blob prefix = prefixOf(3);
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        EXPECT_EQ(reader.state(), State::Header);
        EXPECT_EQ(reader.wanted(), 8 - i);
        a->send(&prefix[i], 1);
        EXPECT_TRUE(reader.read());
    }
    EXPECT_EQ(reader.state(), State::Body);
    EXPECT_EQ(reader.bufferSize(), 3u);
    sendAll(*a, Blob{7, 8, 9});
    EXPECT_TRUE(reader.read());
    EXPECT_EQ(reader.state(), State::Complete);
    // Once more false, without a receive.
    EXPECT_FALSE(reader.read());
    EXPECT_EQ(reader.wanted(), 0u);
    EXPECT_EQ(reader.takeMessage(), (Blob{7, 8, 9}));
    EXPECT_EQ(reader.state(), State::Header);
}

TEST(RPCMessageReader, TheBufferDoublesFromAtMost64KiBUpToTheLength) {
    struct Case {
        uint64_t size;
        uint64_t first;
    };
    for (const Case& c : {Case{65536, 65536}, Case{65537, 65536}, Case{300000, 65536}, Case{10, 10}}) {
        SCOPED_TRACE(c.size);
        auto [a, b] = KorvidTest::socketPair();
        RPCMessageReader reader(b);
        std::copy_n(prefixOf(c.size).data(), 8, reader.cursor());
        reader.advance(8);
        EXPECT_EQ(reader.bufferSize(), c.first);
        // Fill by hand, as receives would: each asks for no more than fits.
        // Growing keeps every byte that came; the room runs ahead of them
        // by a bounded multiple only.
        std::vector<uint64_t> sizes{reader.bufferSize()};
        Blob sent;
        while (reader.state() == State::Body) {
            const uint64_t n = reader.wanted();
            ASSERT_GT(n, 0u);
            sent.resize(sent.size() + n, static_cast<uint8_t>(sizes.size()));
            std::copy_n(sent.end() - static_cast<std::ptrdiff_t>(n), n, reader.cursor());
            reader.advance(n);
            EXPECT_LE(reader.message().capacity(), std::max<uint64_t>(65536, 16 * sent.size()));
            if (reader.bufferSize() != sizes.back())
                sizes.push_back(reader.bufferSize());
        }
        EXPECT_EQ(sent.size(), c.size);
        EXPECT_TRUE(reader.message() == sent);
        if (c.size == 65537) {
            EXPECT_EQ(sizes, (std::vector<uint64_t>{65536, 65537}));
        }
        if (c.size == 300000) {
            EXPECT_EQ(sizes, (std::vector<uint64_t>{65536, 131072, 262144, 300000}));
        }
    }
}

TEST(RPCMessageReader, AnnouncedSizesOutOfRangeAreRefusedThenTheReaderCloses) {
    struct Case {
        uint64_t size;
        int64_t code;
        std::string message;
    };
    const Case cases[] = {
        {0, 1, "the message announces an empty payload [advance]."},
        {2147483648, 0, "message size 2147483648 is greater than 2147483647 [advance]."},
        {~uint64_t(0), 0, "message size 18446744073709551615 is greater than 2147483647 [advance]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto [a, b] = KorvidTest::socketPair();
        RPCMessageReader reader(b);
        sendAll(*a, prefixOf(c.size));
        expectError(caught([&] { readWhole(reader); }), "Korvid.RPCMessageReader", "RPCMessageErrors", c.code,
                    c.message);
        EXPECT_EQ(reader.state(), State::Header);
        EXPECT_EQ(reader.wanted(), 0u);
        // Nothing is left to receive: the next read turns the reader Closed.
        EXPECT_FALSE(reader.read());
        EXPECT_EQ(reader.state(), State::Closed);
    }
    // The largest size is taken, with no more than 64 KiB of room made.
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    sendAll(*a, prefixOf(2147483647));
    EXPECT_TRUE(reader.read());
    EXPECT_EQ(reader.state(), State::Body);
    EXPECT_EQ(reader.bufferSize(), 65536u);
}

TEST(RPCMessageReader, APeerClosingMidMessageLeavesTheReaderClosed) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    sendAll(*a, KorvidTest::concat({prefixOf(10), Blob{1, 2, 3}}));
    a->close();
    readWhole(reader);
    EXPECT_EQ(reader.state(), State::Closed);
    EXPECT_FALSE(reader.read());
    EXPECT_FALSE(reader.advance(1));
    // takeMessage hands out what came of the payload and starts over.
    EXPECT_EQ(reader.takeMessage(), (Blob{1, 2, 3}));
    EXPECT_EQ(reader.state(), State::Header);
}

TEST(RPCMessageReader, RoomKeptFromAnEarlierMessageNeverShowsItsBytes) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    sendAll(*a, KorvidTest::concat({prefixOf(6), Blob{9, 9, 9, 9, 9, 9}}));
    readWhole(reader);
    EXPECT_EQ(reader.message(), (Blob{9, 9, 9, 9, 9, 9}));
    reader.restart();
    // A shorter message is exactly itself; one cut short is the bytes that
    // came.
    sendAll(*a, KorvidTest::concat({prefixOf(2), Blob{1, 2}, prefixOf(5), Blob{3}}));
    readWhole(reader);
    EXPECT_EQ(reader.message(), (Blob{1, 2}));
    reader.restart();
    a->close();
    readWhole(reader);
    EXPECT_EQ(reader.state(), State::Closed);
    EXPECT_EQ(reader.takeMessage(), (Blob{3}));
}

TEST(RPCMessageReader, MessagesBackToBackComeOneByOne) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageWriter writer(a);
    writer.send(Blob{1});
    writer.sendParts(Blob{2, 3}, Blob{4});
    RPCMessageReader reader(b);
    readWhole(reader);
    EXPECT_EQ(reader.takeMessage(), (Blob{1}));
    readWhole(reader);
    EXPECT_EQ(reader.state(), State::Complete);
    EXPECT_EQ(reader.message(), (Blob{2, 3, 4}));
    reader.restart();
    EXPECT_EQ(reader.state(), State::Header);
    EXPECT_TRUE(nothingWaiting(*b));
    // Before any message, takeMessage hands out nothing.
    EXPECT_EQ(reader.takeMessage(), Blob{});
}

// Every receive stops where its part ends: of messages sent back to back in
// one send, a reader takes its message only, and another reader on the same
// socket receives the next one whole.
TEST(RPCMessageReader, AReceiveNeverTakesAByteOfTheNextMessage) {
    // Together less than the socket holds, so one send puts them all there.
    const std::vector<Blob> payloads{Blob{1, 2, 3}, Blob(70000, 4), Blob{5}, Blob(20000, 6)};
    auto [a, b] = KorvidTest::socketPair();
    Blob bytes;
    for (const Blob& payload : payloads) {
        const Blob frame = frameOf(payload);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    sendAll(*a, bytes);
    uint64_t left = bytes.size();
    for (const Blob& payload : payloads) {
        EXPECT_EQ(waiting(*b), left);
        RPCMessageReader reader(b);
        readWhole(reader);
        ASSERT_EQ(reader.state(), State::Complete);
        EXPECT_EQ(reader.takeMessage(), payload);
        left -= 8 + payload.size();
    }
    EXPECT_TRUE(nothingWaiting(*b));
}

// takeMessage hands out the payload's bytes that came in any state, none
// before a payload began (the bytes of a length are not the message's), and
// starts over.
TEST(RPCMessageReader, TakeMessageHandsOutThePayloadBytesThatCame) {
    struct Case {
        std::string name;
        Blob sent;
        bool close;
        State state;
        Blob taken;
    };
    const Blob prefix = prefixOf(5);
    const Case cases[] = {
        {"nothing, closed", Blob{}, true, State::Closed, Blob{}},
        {"three bytes of the prefix, closed", Blob(prefix.begin(), prefix.begin() + 3), true, State::Closed, Blob{}},
        {"seven bytes of the prefix, closed", Blob(prefix.begin(), prefix.begin() + 7), true, State::Closed, Blob{}},
        {"two bytes of the payload, closed", KorvidTest::concat({prefix, Blob{8, 9}}), true, State::Closed,
         Blob{8, 9}},
        {"the whole prefix", prefix, false, State::Body, Blob{}},
        {"the whole message", KorvidTest::concat({prefix, Blob{1, 2, 3, 4, 5}}), false, State::Complete,
         Blob{1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [a, b] = KorvidTest::socketPair();
        RPCMessageReader reader(b);
        // One byte per receive, as a slow peer would send them.
        for (const uint8_t& byte : c.sent) {
            a->send(&byte, 1);
            EXPECT_TRUE(reader.read());
        }
        if (c.close)
            reader.markClosed();
        EXPECT_EQ(reader.state(), c.state);
        EXPECT_FALSE(c.close && reader.read());
        EXPECT_EQ(reader.takeMessage(), c.taken);
        EXPECT_EQ(reader.state(), State::Header);
        EXPECT_EQ(reader.wanted(), 8u);
        // And the next message comes whole.
        sendAll(*a, frameOf(Blob{7}));
        readWhole(reader);
        EXPECT_EQ(reader.takeMessage(), Blob{7});
    }
}

// An announced length takes neither memory nor address space: the buffer
// and its room grow with the bytes that came. After a large message a reader
// keeps no large room.
TEST(RPCMessageReader, MemoryIsTakenOnlyAsTheBytesCome) {
    std::vector<std::pair<std::shared_ptr<Socket>, std::shared_ptr<Socket>>> pairs;
    std::vector<std::unique_ptr<RPCMessageReader>> readers;
    const int count = 32;
    const uint64_t mapped = KorvidTest::addressSpaceBytes();
    const int64_t announced = KorvidTest::peakGrowth([&] {
        for (int i = 0; i < count; ++i) {
            pairs.push_back(KorvidTest::socketPair());
            readers.push_back(std::make_unique<RPCMessageReader>(pairs.back().second));
            sendAll(*pairs.back().first, KorvidTest::concat({prefixOf(2147483647), Blob(100, 1)}));
            EXPECT_TRUE(readers.back()->read());
            EXPECT_TRUE(readers.back()->read());
            EXPECT_EQ(readers.back()->bufferSize(), 65536u);
        }
    });
    const auto roomy = std::count_if(readers.begin(), readers.end(),
                                     [](const auto& reader) { return reader->message().capacity() > 65536; });
    EXPECT_EQ(roomy, 0);
    // 32 × 2 GiB announced: what 32 buffers of 64 KiB take, and little more,
    // mapped or touched (a limit on the address space counts what is mapped).
    EXPECT_LT(KorvidTest::addressSpaceBytes(), mapped + (uint64_t(64) << 20));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(announced, int64_t(16) << 20);
#else
    (void)announced;
#endif
    // Room for the next message: what a small one had, none of a large one.
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    std::thread writer([&, a = a] {
        for (const Blob& payload : {Blob(1000, 1), Blob(500, 2), Blob(40 << 20, 3), Blob(10, 4)})
            sendAll(*a, frameOf(payload));
    });
    readWhole(reader);
    const uint8_t* small = reader.message().data();
    reader.restart();
    readWhole(reader);
    EXPECT_EQ(reader.message(), Blob(500, 2));
    EXPECT_EQ(reader.message().data(), small);
    reader.restart();
    readWhole(reader);
    EXPECT_EQ(reader.message(), Blob(40 << 20, 3));
    // What the program holds of the allocator, whether or not freed memory
    // went back to the system: a block that the heap's free top could hold
    // stays in the heap when freed.
    const auto held = [] {
        const struct mallinfo2 info = ::mallinfo2();
        return uint64_t(info.uordblks + info.hblkhd);
    };
    const uint64_t holding = held();
    reader.restart();
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in its quarantine.
    EXPECT_GT(holding, held() + (uint64_t(30) << 20));
#else
    (void)holding;
#endif
    readWhole(reader);
    EXPECT_EQ(reader.message(), Blob(10, 4));
    writer.join();
}

// Room that cannot be had for a payload ends that message only: the error
// names its size and what came of it, what came is given back at once, and
// the reader has nothing left to receive, as after a refused length.
TEST(RPCMessageReader, RoomThatCannotBeHadIsRefusedAndWhatCameIsGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow takes an address space no limit leaves it";
#else
    const std::string failure = inChildWithRoom(uint64_t(96) << 20, []() -> std::string {
        auto [a, b] = KorvidTest::socketPair();
        RPCMessageReader reader(b);
        std::copy_n(prefixOf(2147483647).data(), 8, reader.cursor());
        reader.advance(8);
        const uint64_t mapped = KorvidTest::addressSpaceBytes();
        uint64_t received = 0;
        try {
            // Well before 2 GiB: the limit leaves 96 MiB.
            while (received < (uint64_t(512) << 20)) {
                const uint64_t n = reader.wanted();
                if (n == 0)
                    return "nothing more wanted at " + std::to_string(received);
                std::fill_n(reader.cursor(), n, 7);
                received += n;
                reader.advance(n);
            }
            return "room for " + std::to_string(received) + " bytes under the limit";
        } catch (const Error& error) {
            const std::string expected = "no room for a message of 2147483647 bytes, " + std::to_string(received) +
                                         " of them received [advance].";
            if (error.component() != "Korvid.RPCMessageReader" || error.domain() != "RPCMessageErrors" ||
                error.code() != 3 || error.message() != expected)
                return std::string("raised ") + error.what();
        }
        if (received < (uint64_t(16) << 20))
            return "refused at " + std::to_string(received);
        if (KorvidTest::addressSpaceBytes() > mapped + (uint64_t(8) << 20))
            return "what came is kept";
        if (reader.state() != State::Header || reader.wanted() != 0 || reader.read() ||
            reader.state() != State::Closed)
            return "more is wanted";
        return "";
    });
    EXPECT_EQ(failure, "");
#endif
}

TEST(RPCMessageWriter, SizesAreCheckedBeforeAnyByteLeaves) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageWriter writer(a);
    expectError(caught([&] { writer.send(Blob{}); }), "Korvid.RPCMessageWriter", "RPCMessageErrors", 1,
                "the message announces an empty payload [send].");
    // Never read: the check comes first.
    const uint8_t* nowhere = nullptr;
    expectError(caught([&] { writer.sendParts(nowhere, 2147483600, nowhere, 48); }), "Korvid.RPCMessageWriter",
                "RPCMessageErrors", 0, "message size 2147483648 is greater than 2147483647 [send].");
    EXPECT_TRUE(nothingWaiting(*b));
    EXPECT_EQ(writer.send(Blob{9, 9}), 2u);
    Blob received(10);
    EXPECT_EQ(b->recv(received.data(), received.size()), 10u);
    EXPECT_EQ(received, KorvidTest::concat({prefixOf(2), Blob{9, 9}}));
}

// A limit on the next message refuses a longer prefix before any room is made
// for its body, and holds for that one message only.
TEST(RPCMessageReader, ALimitRefusesALongerNextMessageOnly) {
    auto [a, b] = KorvidTest::socketPair();
    RPCMessageReader reader(b);
    reader.limitNext(300);
    Blob message = prefixOf(300);
    message.resize(8 + 300, 1);
    Blob longer = prefixOf(5000);
    longer.resize(8 + 5000, 2);
    message.insert(message.end(), longer.begin(), longer.end());
    sendAll(*a, message);
    readWhole(reader);
    EXPECT_EQ(reader.message(), Blob(300, 1));
    reader.restart();
    readWhole(reader);
    EXPECT_EQ(reader.message(), Blob(5000, 2));

    auto [c, d] = KorvidTest::socketPair();
    RPCMessageReader limited(d);
    limited.limitNext(300);
    sendAll(*c, prefixOf(301));
    expectError(caught([&] { readWhole(limited); }), "Korvid.RPCMessageReader", "RPCMessageErrors", 2,
                "the reply announces 301 bytes, more than the 300 its request allows [advance].");
    EXPECT_TRUE(limited.message().empty());
    EXPECT_EQ(limited.wanted(), 0u);
    EXPECT_FALSE(limited.read());
    EXPECT_EQ(limited.state(), State::Closed);
}

} // namespace KORVID_UNITY_ID
