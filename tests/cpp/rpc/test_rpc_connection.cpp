// Tests of RPCConnection: message framing, requests and replies, polling, cut and garbled messages.
#include "Korvid_RPCConnection.h"
#include "Korvid_BlobData.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCMessageReader.h"
#include "Korvid_StreamGatherSink.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWire.h"
#include "remote/support/Korvid_TestResident.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
namespace w = KorvidTest::wire;

namespace {

const std::string kServer = "Korvid.TestServer";
const std::string kClient = "Korvid.TestClient";

struct Pair {
    std::shared_ptr<RPCConnection> client;
    std::shared_ptr<RPCConnection> server;
};

Pair connected(std::shared_ptr<RPCProtocol> protocol = RPCProtocol::makeRemoteCommitDatabasing()) {
    auto [a, b] = KorvidTest::socketPair();
    return {RPCConnection::make(a, protocol), RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing())};
}

// Serves `count` requests on its own thread, each answered by `answer`, and
// keeps the trace line of each exchange.
class Server {
public:
    Server(std::shared_ptr<RPCConnection> connection, int count,
           std::function<std::shared_ptr<RPCPacket>(const std::shared_ptr<RPCPacket>&)> answer)
        : _thread([this, connection, count, answer] {
              // Each wait bounded: a client that stops early ends the loop.
              try {
                  for (int i = 0; i < count && connection->pollMessage(10) == RPCPollResult::Ready; ++i) {
                      uint64_t received = 0;
                      auto request = connection->receivePacket(kServer, received);
                      auto reply = answer(request);
                      const uint64_t sent = connection->sendReturn(reply);
                      _lines.push_back(connection->traceLine(request, received, reply, sent));
                  }
              } catch (const Error& e) {
                  ADD_FAILURE() << e.what();
              }
          }) {}
    ~Server() {
        if (_thread.joinable())
            _thread.join();
    }
    // Once every request is served.
    std::vector<std::string> finish() {
        _thread.join();
        return _lines;
    }

private:
    std::vector<std::string> _lines;
    std::thread _thread;
};

// Receives exactly the bytes `into` has room for.
bool readWholeOf(Socket& socket, Blob& into) {
    uint64_t received = 0;
    while (received < into.size()) {
        const uint64_t n = socket.recv(into.data() + received, into.size() - received);
        if (n == 0)
            return false;
        received += n;
    }
    return true;
}

} // namespace

TEST(RPCConnection, APacketWithoutFieldsTravelsAs34Bytes) {
    auto [a, b] = KorvidTest::socketPair();
    auto connection = RPCConnection::make(a, RPCProtocol::makeRemoteCommitDatabasing());
    EXPECT_EQ(connection->sendPacket(RPCPacketCallPing::make()), 26u);
    Blob frame(64);
    EXPECT_EQ(b->recv(frame.data(), frame.size()), 34u);
    frame.resize(34);
    EXPECT_EQ(KorvidTest::hexOf(frame),
              "000000000000001a" + w::uuid("4699f1b4-1efb-4163-a5fb-3b8bd69aafcc") + "0f0000000000000000");
    // The header is the start of a blob of the body's size.
    EXPECT_EQ(KorvidTest::hexOf(
                  encodePacketHeader(StreamTokenBinaryCodec::instance(), RPCPacketCallPing::packetKind, 0x0102)),
              w::uuid("4699f1b4-1efb-4163-a5fb-3b8bd69aafcc") + "0f0201000000000000");
    const auto packet = RPCPacketCallBlobRead::make(-5, 3);
    const Blob whole = encodePacketMessage(StreamTokenBinaryCodec::instance()->createEncoder(),
                                           StreamTokenBinaryCodec::instance(), *packet);
    EXPECT_EQ(whole, KorvidTest::concat({encodePacketHeader(StreamTokenBinaryCodec::instance(), packet->kind(), 18),
                                         encodePacketBody(StreamTokenBinaryCodec::instance(), *packet)}));
}

// Large blobs are sent from where the packet holds them; the bytes are those
// of the codec's own encoding all the same.
TEST(RPCConnection, LargeBlobsGoOutInPlaceAsTheCodecWouldWriteThem) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const uint64_t large = StreamGatherSink::inPlaceBlobSize;
    const std::vector<std::shared_ptr<RPCPacket>> packets{
        RPCPacketCallBlobStreamWrite::make(UUId::create(), Blob(large, 3), 7),
        RPCPacketCallBlobStreamWrite::make(UUId::create(), Blob(large - 1, 3), 7),
        RPCPacketCallCreateBlobs::make({BlobData::make(BlobId::Invalid(), BlobLayout(), Blob(large * 3, 1)), nullptr,
                                        BlobData::make(BlobId::Invalid(), BlobLayout(), Blob(large + 5, 2))}),
        RPCPacketCallUploadData::make(large * 2),
        RPCPacketCallPing::make(),
    };
    for (const auto& packet : packets) {
        SCOPED_TRACE(packet->representation());
        const Blob body = encodePacketBody(codec, *packet);
        auto writer = codec->createGatherer();
        packet->encode(writer);
        Blob gathered;
        for (const auto& part : writer->finish())
            gathered.insert(gathered.end(), part.data, part.data + part.size);
        EXPECT_EQ(gathered, body);
        EXPECT_EQ(writer->size(), body.size());

        // On the wire: the prefix, then the payload the codec would write.
        auto [a, b] = KorvidTest::socketPair();
        auto connection = RPCConnection::make(a, RPCProtocol::makeRemoteCommitDatabasing());
        Blob received(8 + 26 + body.size());
        std::thread reading([&] { EXPECT_TRUE(readWholeOf(*b, received)); });
        EXPECT_EQ(connection->sendPacket(packet), 26 + body.size());
        reading.join();
        Blob expected(8);
        RPCMessage::writePrefix(expected.data(), 26 + body.size());
        const Blob payload = encodePacketMessage(codec->createEncoder(), codec, *packet);
        expected.insert(expected.end(), payload.begin(), payload.end());
        EXPECT_EQ(received, expected);
    }
}

TEST(RPCConnection, ABodyIsReadUpToItsLengthWhateverFollows) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const auto protocol = RPCProtocol::makeRemoteCommitDatabasing();
    const Blob payload = encodePacketMessage(codec->createEncoder(), codec, *RPCPacketCallBlobRead::make(-5, 3));
    // Bytes after the body are not read.
    Blob longer = payload;
    longer.insert(longer.end(), {0x04, 0x01});
    EXPECT_EQ(decodePacketMessage(*protocol, codec, kClient, longer)->representation(),
              "CallBlobRead(rowId=-5, size=3)");
    // A body longer than the message is the codec's premature end.
    const Blob shorter(payload.begin(), payload.end() - 1);
    const Error e = caught([&] { decodePacketMessage(*protocol, codec, kClient, shorter); });
    EXPECT_EQ(e.domain(), "StreamErrors");
    EXPECT_EQ(e.code(), 2);
    // A body whose fields run past its own length does not read on into the
    // bytes that follow it.
    Blob cut = payload;
    cut[18] = static_cast<uint8_t>(cut[18] - 9);
    EXPECT_THROW(decodePacketMessage(*protocol, codec, kClient, cut), Error);
}

TEST(RPCConnection, OneRequestThenOneReplyWithTracesOfBoth) {
    auto [client, server] = connected();
    Server serving(server, 2, [](const std::shared_ptr<RPCPacket>& request) -> std::shared_ptr<RPCPacket> {
        if (auto read = std::dynamic_pointer_cast<RPCPacketCallBlobRead>(request))
            return RPCPacketReturnBlob::make(Blob(read->size(), 7));
        return RPCPacketReturnPong::make();
    });
    RPCCallTrace trace;
    auto reply = client->call(kClient, RPCPacketCallBlobRead::make(-5, 3), &trace);
    EXPECT_EQ(RPCSideClientCall::expectReturnBlob(reply), (Blob{7, 7, 7}));
    EXPECT_EQ(trace.request->name(), "CallBlobRead");
    EXPECT_EQ(trace.bytesSent, 26u + 18u);
    EXPECT_EQ(trace.reply, reply);
    EXPECT_EQ(trace.bytesReceived, 26u + 12u);
    RPCSideClientCall::expectReturnPong(client->call(kClient, RPCPacketCallPing::make()));
    EXPECT_EQ(client->calls(), 2u);
    const std::string peer = server->socket()->peername();
    EXPECT_EQ(serving.finish(), (std::vector<std::string>{"[" + peer +
                                                              "]:1:CallBlobRead(rowId=-5, size=3) -> "
                                                              "ReturnBlob(size=3) [44 -> 38]",
                                                          "[" + peer + "]:2:CallPing -> ReturnPong [26 -> 26]"}));
}

TEST(RPCConnection, UnknownKindsBecomeErrorPacketsOnBothSides) {
    // Arriving: the request of another protocol decodes to an error packet
    // under the caller's component; nothing is thrown.
    {
        auto [a, b] = KorvidTest::socketPair();
        auto sender = RPCConnection::make(a, RPCProtocol::makeRemoteDatabasing());
        auto receiver = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
        sender->sendPacket(RPCPacketCallDelBlob::make(BlobId::Invalid()));
        ASSERT_TRUE(receiver->receiveMessage());
        uint64_t size = 0;
        auto packet = receiver->receivePacket(kServer, size);
        EXPECT_EQ(size, 26u + 21u);
        auto error = RPCSideClientCall::asThrowError(packet);
        ASSERT_NE(error, nullptr);
        expectError(error->error(), kServer, "RPCProtocolErrors", 1,
                    "Unknown RPC packet ID {35c18953-7e46-49d7-9412-2497d9ba8c38} [decode].");
    }
    // Leaving: a reply the server's own table lacks is replaced.
    auto [client, server] = connected(RPCProtocol::makeRemoteDatabasing());
    {
        Server serving(server, 1, [](const std::shared_ptr<RPCPacket>&) -> std::shared_ptr<RPCPacket> {
            return RPCPacketReturnVectorOfKey::make({});
        });
        auto reply = client->call(kClient, RPCPacketCallPing::make());
        expectError(caught([&] { RPCSideClientCall::expectReturnVectorOfKey(reply); }),
                    "Korvid.RPCConnection", "RPCProtocolErrors", 1,
                    "Unknown RPC packet ID {512304cd-5a9e-4fcd-84ff-959182206c7f} [sendReturn].");
    }
}

TEST(RPCConnection, PollingWaitsPerReceiveAndSeesThePeersClose) {
    auto [client, server] = connected();
    const auto codec = StreamTokenBinaryCodec::instance();
    const Blob payload = encodePacketMessage(codec->createEncoder(), codec, *RPCPacketCallPing::make());
    Blob prefix(8);
    RPCMessage::writePrefix(prefix.data(), payload.size());
    EXPECT_EQ(server->pollMessage(0), RPCPollResult::Timeout);
    // Part of a message stays buffered across timeouts.
    client->socket()->send(prefix.data(), prefix.size());
    EXPECT_EQ(server->pollMessage(0), RPCPollResult::Timeout);
    client->socket()->send(payload.data(), payload.size());
    EXPECT_EQ(server->pollMessage(2), RPCPollResult::Ready);
    // A message already whole is ready at once.
    EXPECT_EQ(server->pollMessage(0), RPCPollResult::Ready);
    uint64_t size = 0;
    EXPECT_EQ(server->receivePacket(kServer, size)->name(), "CallPing");
    EXPECT_EQ(size, 26u);
    client->socket()->send(prefix.data(), prefix.size());
    client->close();
    EXPECT_TRUE(client->isClosed());
    EXPECT_FALSE(server->isClosed());
    EXPECT_EQ(server->pollMessage(2), RPCPollResult::Closed);
    EXPECT_EQ(server->pollMessage(2), RPCPollResult::Closed);
    EXPECT_FALSE(server->receiveMessage());
}

TEST(RPCConnection, AReplyCutShortFailsInDecoding) {
    auto [client, server] = connected();
    std::thread half([&] {
        server->receiveMessage();
        Blob message = KorvidTest::concat(
            {Blob{0, 0, 0, 0, 0, 0, 0, 30}, w::bytesOfHex(w::uuid("00000000-0000-0000-0000-000000000000"))});
        server->socket()->send(message.data(), message.size());
        server->close();
    });
    const Error e = caught([&] { client->call(kClient, RPCPacketCallPing::make()); });
    half.join();
    EXPECT_EQ(e.domain(), "StreamErrors");
}

TEST(RPCConnection, TruncatedAndGarbledMessagesEndInAnErrorOrAPacket) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const std::vector<std::shared_ptr<RPCPacket>> packets{
        RPCPacketCallBlobRead::make(-5, 3), RPCPacketCallSetDatabase::make("main"),
        RPCPacketReturnBlob::make(Blob{1, 2, 3}), RPCPacketThrowError::make(Error("h", "p", "C", "D", 4, "m"))};
    std::mt19937 random(20261216);
    for (const auto& packet : packets) {
        SCOPED_TRACE(packet->representation());
        const Blob payload = encodePacketMessage(codec->createEncoder(), codec, *packet);
        const Blob frame = KorvidTest::concat({Blob(8), payload});
        auto attempt = [&](const Blob& bytes) {
            auto [a, b] = KorvidTest::socketPair();
            auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteDatabasing());
            a->send(bytes.data(), bytes.size());
            a->close();
            try {
                if (connection->receiveMessage()) {
                    uint64_t size = 0;
                    EXPECT_NE(connection->decodePacket(kClient, size), nullptr);
                }
            } catch (const Error&) {
            }
        };
        Blob whole = frame;
        RPCMessage::writePrefix(whole.data(), payload.size());
        for (std::size_t size = 0; size < whole.size(); ++size)
            attempt(Blob(whole.begin(), whole.begin() + size));
        for (int round = 0; round < 200; ++round) {
            Blob garbled = whole;
            garbled[8 + random() % payload.size()] = static_cast<uint8_t>(random());
            attempt(garbled);
        }
    }
}

namespace {

// A whole frame, prefix and payload, as a sender writes it.
Blob frameOf(const RPCPacket& packet) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const Blob payload = encodePacketMessage(codec->createEncoder(), codec, packet);
    Blob prefix(8);
    RPCMessage::writePrefix(prefix.data(), payload.size());
    return KorvidTest::concat({prefix, payload});
}

// The payload of each packet as it left, to compare with what arrived
// decoded and encoded again.
Blob payloadOf(const RPCPacket& packet) {
    const auto codec = StreamTokenBinaryCodec::instance();
    return encodePacketMessage(codec->createEncoder(), codec, packet);
}

// Blob bytes with no period a misplaced chunk could hide behind.
Blob patterned(uint64_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Blob bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// Receives one message and checks it is `expected`, byte for byte.
void expectNext(RPCConnection& connection, const RPCPacket& expected) {
    ASSERT_TRUE(connection.receiveMessage());
    uint64_t size = 0;
    const auto packet = connection.receivePacket(kServer, size);
    EXPECT_EQ(packet->name(), expected.name());
    EXPECT_EQ(payloadOf(*packet), payloadOf(expected));
    EXPECT_EQ(size, payloadOf(expected).size());
}

} // namespace

// Frames sent back to back in one send: each message is received whole and
// alone, the next one's bytes waiting behind it.
// A write request made with an empty blob whose bytes are lent is the
// request holding those bytes: in every codec's gatherer, for sizes on both
// sides of the in-place bound, and on the wire, where the peer decodes the
// bytes themselves. Only that very blob is replaced, not another empty one.
TEST(RPCConnection, ALentRequestIsTheRequestHoldingItsBytes) {
    const uint64_t large = StreamGatherSink::inPlaceBlobSize;
    const std::vector<std::shared_ptr<StreamCodecInstancing>> codecs{
        StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()};
    const UUId stream = UUId::create();
    const BlobId id = BlobId(BlobLayout(), Blob{1});
    for (const uint64_t size : {uint64_t(0), uint64_t(10), large - 1, large, 3 * large + 1}) {
        const Blob bytes = patterned(size, 50);
        struct Case {
            std::string name;
            std::shared_ptr<RPCPacket> holding; // the bytes its own
            std::shared_ptr<RPCPacket> lending; // an empty blob in their place
            const Blob* placeholder;
        };
        const auto write = RPCPacketCallWriteBlob::make(id, Blob(), 9);
        const auto streamed = RPCPacketCallBlobStreamWrite::make(stream, Blob(), 9);
        const auto created = RPCPacketCallCreateBlobWithId::make(id, BlobLayout(), Blob());
        const std::vector<Case> cases{
            {"writeBlob", RPCPacketCallWriteBlob::make(id, Blob(bytes), 9), write, &write->data()},
            {"blobStreamWrite", RPCPacketCallBlobStreamWrite::make(stream, Blob(bytes), 9), streamed,
             &streamed->data()},
            {"createBlob", RPCPacketCallCreateBlobWithId::make(id, BlobLayout(), Blob(bytes)), created,
             &created->data()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " of " + std::to_string(size) + " bytes");
            for (const auto& codec : codecs) {
                SCOPED_TRACE(codec->name());
                auto gatherer = codec->createGatherer();
                gatherer->lend(*c.placeholder, bytes.data(), bytes.size());
                c.lending->encode(gatherer);
                Blob gathered;
                for (const auto& part : gatherer->finish())
                    gathered.insert(gathered.end(), part.data, part.data + part.size);
                EXPECT_EQ(gathered, encodePacketBody(codec, *c.holding));
                // Another empty blob is written as it is.
                const Blob other;
                auto unlent = codec->createGatherer();
                unlent->lend(other, bytes.data(), bytes.size());
                c.lending->encode(unlent);
                unlent->finish();
                EXPECT_EQ(unlent->size(), encodePacketBody(codec, *c.lending).size());
            }
            auto [client, server] = connected();
            std::thread serving([&] {
                expectNext(*server, *c.holding);
                server->sendReturn(c.holding->name() == "CallCreateBlobWithId"
                                       ? std::shared_ptr<RPCPacket>(RPCPacketReturnBool::make(true))
                                       : RPCPacketReturnVoid::make());
            });
            const auto reply = client->callLending(kClient, c.lending, *c.placeholder, bytes.data(), bytes.size());
            serving.join();
            EXPECT_NE(reply, nullptr);
        }
    }
}

// A large write takes no memory for its bytes on the sending side: they
// leave from where the caller holds them. The peer reads them into a small
// buffer, so the process's peak is the sender's.
TEST(RPCConnection, ALargeWriteIsSentFromTheCallersBytes) {
    const uint64_t size = uint64_t(36) << 20;
    const Blob bytes = patterned(size, 60);
    const auto request = RPCPacketCallWriteBlob::make(BlobId(BlobLayout(), Blob{1}), Blob(), 0);
    auto [client, server] = connected();
    const Blob expected = frameOf(*RPCPacketCallWriteBlob::make(request->blobId(), Blob(bytes), 0));
    bool same = false;
    std::thread draining([&, socket = server->socket()] {
        // Compares as it reads, a piece at a time.
        Blob piece(uint64_t(1) << 16);
        uint64_t at = 0;
        same = true;
        while (at < expected.size()) {
            const uint64_t n = socket->recv(piece.data(), std::min<uint64_t>(piece.size(), expected.size() - at));
            if (n == 0)
                break;
            same = same && std::equal(piece.begin(), piece.begin() + n, expected.begin() + at);
            at += n;
        }
        same = same && at == expected.size();
        const Blob reply = frameOf(*RPCPacketReturnVoid::make());
        socket->send(reply.data(), reply.size());
    });
    const int64_t grown = KorvidTest::peakGrowth(
        [&] { client->callLending(kClient, request, request->data(), bytes.data(), bytes.size()); });
    draining.join();
    EXPECT_TRUE(same);
#if !defined(__SANITIZE_ADDRESS__)
    // A copy into the request would add another 36 MiB.
    EXPECT_LT(grown, int64_t(size / 4));
#else
    (void)grown;
#endif
}

TEST(RPCConnection, MessagesSharingSegmentsArriveWholeAndInOrder) {
    const uint64_t large = 3 * RPCMessageReader::initialBufferSize + 12345;
    const auto ping = RPCPacketCallPing::make();
    const auto read = RPCPacketCallBlobRead::make(-5, 3);
    const auto error = RPCPacketThrowError::make(Error("h", "p", "C", "D", 4, "m"));
    const auto big = RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(large, 1), 7);
    const auto other = RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(large + 1, 2), large);
    // Just under the first buffer: it never grows.
    const auto near = RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(65500, 3), 0);
    struct Case {
        std::string name;
        std::vector<std::shared_ptr<RPCPacket>> packets;
        bool closeAfter;
    };
    const Case cases[] = {
        {"two small", {ping, read}, false},
        {"three small, then the close", {read, error, ping}, true},
        {"a large body after a small message", {ping, big}, false},
        {"a small message after a large body", {big, ping}, false},
        {"large bodies back to back, then the close", {big, other, read, near, ping, near}, true},
        {"one message, then the close", {error}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [a, b] = KorvidTest::socketPair();
        auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
        Blob bytes;
        for (const auto& packet : c.packets) {
            const Blob frame = frameOf(*packet);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        // On a thread: the bytes outgrow what the socket holds.
        std::thread writer([&, a = a] {
            a->send(bytes.data(), bytes.size());
            if (c.closeAfter)
                a->close();
        });
        for (const auto& packet : c.packets)
            expectNext(*connection, *packet);
        writer.join();
        if (c.closeAfter) {
            EXPECT_EQ(connection->pollMessage(0), RPCPollResult::Closed);
            EXPECT_FALSE(connection->receiveMessage());
        } else {
            EXPECT_EQ(connection->pollMessage(0), RPCPollResult::Timeout);
        }
    }
}

// Messages waiting back to back are polled ready one by one.
TEST(RPCConnection, MessagesWaitingBackToBackArePolledReadyOneByOne) {
    auto [a, b] = KorvidTest::socketPair();
    auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
    const auto ping = RPCPacketCallPing::make();
    const auto read = RPCPacketCallBlobRead::make(-5, 3);
    const Blob bytes = KorvidTest::concat({frameOf(*ping), frameOf(*read), frameOf(*ping)});
    a->send(bytes.data(), bytes.size());
    for (const auto& packet : std::vector<std::shared_ptr<RPCPacket>>{ping, read, ping}) {
        ASSERT_EQ(connection->pollMessage(0), RPCPollResult::Ready);
        uint64_t size = 0;
        EXPECT_EQ(payloadOf(*connection->receivePacket(kServer, size)), payloadOf(*packet));
    }
    EXPECT_EQ(connection->pollMessage(0), RPCPollResult::Timeout);
}

// Two messages cut in two at every byte: whatever part a receive takes, the
// rest completes the same messages, and nothing is whole before its last byte.
TEST(RPCConnection, MessagesCutAtEveryByteArriveWhole) {
    const auto read = RPCPacketCallBlobRead::make(-5, 3);
    const auto error = RPCPacketThrowError::make(Error("h", "p", "C", "D", 4, "m"));
    const Blob first = frameOf(*read);
    const Blob bytes = KorvidTest::concat({first, frameOf(*error)});
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto [a, b] = KorvidTest::socketPair();
        auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
        a->send(bytes.data(), cut);
        EXPECT_EQ(connection->pollMessage(0), cut < first.size() ? RPCPollResult::Timeout : RPCPollResult::Ready);
        a->send(bytes.data() + cut, bytes.size() - cut);
        expectNext(*connection, *read);
        expectNext(*connection, *error);
        EXPECT_EQ(connection->pollMessage(0), RPCPollResult::Timeout);
    }
}

// A writer that sends one byte at a time while the connection receives.
TEST(RPCConnection, MessagesSentByteByByteArriveWhole) {
    auto [a, b] = KorvidTest::socketPair();
    auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
    const std::vector<std::shared_ptr<RPCPacket>> packets{
        RPCPacketCallBlobRead::make(-5, 3), RPCPacketCallPing::make(),
        RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(3000, 4), 9)};
    Blob bytes;
    for (const auto& packet : packets) {
        const Blob frame = frameOf(*packet);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    std::thread writer([&, a = a] {
        for (const uint8_t& byte : bytes)
            a->send(&byte, 1);
        a->close();
    });
    for (const auto& packet : packets)
        expectNext(*connection, *packet);
    EXPECT_FALSE(connection->receiveMessage());
    writer.join();
}

namespace {

// The outcome of decoding `payload`: the packet's payload encoded again, or
// the error's parts.
std::string outcomeOf(const std::function<std::shared_ptr<RPCPacket>()>& decode) {
    try {
        const auto packet = decode();
        return packet->representation() + ":" + KorvidTest::hexOf(payloadOf(*packet));
    } catch (const Error& error) {
        return error.component() + ":" + error.domain() + ":" + std::to_string(error.code()) + ":" + error.message();
    }
}

// The outcome of receiving `payload` on a connection, framed as it came.
std::string receivedOutcome(const Blob& payload) {
    auto [a, b] = KorvidTest::socketPair();
    auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
    Blob frame(8);
    RPCMessage::writePrefix(frame.data(), payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    std::thread writer([&, a = a] { a->send(frame.data(), frame.size()); });
    EXPECT_TRUE(connection->receiveMessage());
    uint64_t size = 0;
    const std::string outcome = outcomeOf([&] { return connection->receivePacket(kServer, size); });
    writer.join();
    EXPECT_EQ(size, payload.size());
    return outcome;
}

} // namespace

// Messages larger than the room a reader keeps are decoded from the buffer
// they came in, whose first large blob near the end keeps it: the packets are
// those that were sent, whatever blobs they hold and wherever.
TEST(RPCConnection, LargeMessagesArriveAsTheyLeft) {
    const uint64_t mebibyte = uint64_t(1) << 20;
    const BlobLayout layout(BlobLayout::DataType::Float, 3);
    auto data = [&](uint64_t size, uint32_t seed) {
        return BlobData::make(BlobId(layout, patterned(size, seed)), layout, patterned(size, seed));
    };
    struct Case {
        std::string name;
        std::shared_ptr<RPCPacket> packet;
    };
    const Case cases[] = {
        {"a blob with an offset after it",
         RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(3 * mebibyte, 1), 7)},
        {"a blob last", RPCPacketCallCreateBlobWithId::make(BlobId::Invalid(), layout, patterned(2 * mebibyte, 2))},
        {"a blob just above the kept room", RPCPacketCallWriteBlob::make(BlobId::Invalid(), patterned(mebibyte + 1, 3), 99)},
        {"a large blob, then more than the kept room",
         RPCPacketCallCreateBlobs::make({data(2 * mebibyte, 4), nullptr, data(10, 5), data(mebibyte + 100, 6)})},
        {"small blobs, then a large one",
         RPCPacketCallCreateBlobs::make({data(100, 7), data(mebibyte / 2, 8), data(3 * mebibyte / 2, 9)})},
        {"many blobs none of them large",
         RPCPacketCallCreateBlobs::make({data(mebibyte / 2, 10), data(mebibyte / 2, 11), data(mebibyte / 2, 12)})},
        {"a reply of bytes", RPCPacketReturnBlob::make(patterned(2 * mebibyte, 13))},
        {"a reply of optional bytes", RPCPacketReturnOptionalBlob::make(patterned(2 * mebibyte, 14))},
        {"a reply of blob datas", RPCPacketReturnVectorOfBlobData::make({data(mebibyte + 5, 15), data(mebibyte, 16)})},
        {"bytes of which only the count is kept", RPCPacketCallUploadData::make(2 * mebibyte)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [a, b] = KorvidTest::socketPair();
        auto connection = RPCConnection::make(b, RPCProtocol::makeRemoteCommitDatabasing());
        const Blob frame = frameOf(*c.packet);
        ASSERT_GT(frame.size(), RPCMessageReader::keptRoom + 8);
        // Twice, with a small message between: nothing of one is left to the next.
        std::thread writer([&, a = a] {
            for (const Blob& bytes : {frame, frameOf(*RPCPacketCallPing::make()), frame})
                a->send(bytes.data(), bytes.size());
        });
        expectNext(*connection, *c.packet);
        expectNext(*connection, *RPCPacketCallPing::make());
        expectNext(*connection, *c.packet);
        writer.join();
    }
}

// A large message that is cut, garbled or misframed ends as the same message
// decoded where it lies would: the same error or the same packet.
TEST(RPCConnection, DamagedLargeMessagesEndAsSmallOnesDo) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const auto protocol = RPCProtocol::makeRemoteCommitDatabasing();
    const uint64_t size = (uint64_t(1) << 20) + 300;
    const Blob sound = payloadOf(*RPCPacketCallBlobStreamWrite::make(UUId::create(), patterned(size, 20), 7));
    // The body: 0x0d + 16 bytes of stream id, then 0x0f and the blob's 8-byte length.
    const std::size_t blobLength = 26 + 17 + 1;
    auto withLength = [&](uint64_t length) {
        Blob bytes = sound;
        for (int i = 0; i < 8; ++i)
            bytes[blobLength + i] = static_cast<uint8_t>(length >> (8 * i));
        return bytes;
    };
    auto changed = [&](std::size_t at, uint8_t value) {
        Blob bytes = sound;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        std::string name;
        Blob payload;
    };
    const Case cases[] = {
        {"sound", sound},
        {"the blob one byte longer than the rest", withLength(size + 10)},
        {"the blob far longer than the message", withLength(~uint64_t(0))},
        {"the blob one byte shorter", withLength(size - 1)},
        {"the offset cut short", Blob(sound.begin(), sound.end() - 1)},
        {"the offset's token wrong", changed(sound.size() - 9, 0x05)},
        {"the blob's token wrong", changed(blobLength - 1, 0x0e)},
        {"the header's body length wrong", changed(18, 0x01)},
        {"a kind no table holds", changed(1, 0x00)},
        {"trailing bytes", KorvidTest::concat({sound, Blob{4, 0, 0, 0, 0, 0, 0, 0, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string inPlace = outcomeOf([&] { return decodePacketMessage(*protocol, codec, kServer, c.payload); });
        EXPECT_EQ(receivedOutcome(c.payload), inPlace);
    }
}

// A large reply takes the memory its bytes came in and no more: the bytes
// handed out are those the message was received into.
TEST(RPCConnection, ALargeReplyIsHandedOutWhereItWasReceived) {
    const uint64_t size = uint64_t(36) << 20;
    const Blob frame = frameOf(*RPCPacketReturnBlob::make(patterned(size, 30)));
    auto [client, server] = connected();
    std::thread replying([&] {
        EXPECT_TRUE(server->receiveMessage());
        uint64_t received = 0;
        server->receivePacket(kServer, received);
        server->socket()->send(frame.data(), frame.size());
    });
    Blob bytes;
    const int64_t grown = KorvidTest::peakGrowth([&] {
        bytes = RPCSideClientCall::expectReturnBlob(client->call(kClient, RPCPacketCallPing::make()));
    });
    replying.join();
    EXPECT_EQ(bytes, patterned(size, 30));
#if !defined(__SANITIZE_ADDRESS__)
    // A second copy would add another 36 MiB.
    EXPECT_LT(grown, int64_t(size + size / 4));
#else
    (void)grown;
#endif
}

// A reply sent as it is made is the whole reply's bytes on the wire, made a
// piece at a time into one buffer. A fill that fails before a byte leaves
// leaves the connection as it was; one that fails later closes it, and the
// peer reads a message cut short.
TEST(RPCConnection, AReplySentAsItIsMadeIsTheWholeRepliesBytes) {
    const uint64_t piece = RPCConnection::returnBlobPiece;
    for (const bool optional : {false, true})
    for (const uint64_t size : {uint64_t(0), uint64_t(1), piece - 1, piece, piece + 1, 2 * piece + 5}) {
        SCOPED_TRACE(std::to_string(size) + (optional ? " in an optional" : ""));
        const Blob bytes = patterned(size, 40);
        const Blob whole = optional ? frameOf(*RPCPacketReturnOptionalBlob::make(Blob(bytes)))
                                    : frameOf(*RPCPacketReturnBlob::make(Blob(bytes)));
        auto [client, server] = connected();
        Blob received(whole.size());
        std::thread reading([&] { EXPECT_TRUE(readWholeOf(*client->socket(), received)); });
        std::vector<std::pair<uint64_t, uint64_t>> fills;
        const auto fill = [&](uint8_t* into, uint64_t count, uint64_t offset) {
            fills.emplace_back(count, offset);
            std::copy_n(bytes.data() + offset, count, into);
        };
        const uint64_t sent = optional ? server->sendReturnOptionalBlob(size, fill) : server->sendReturnBlob(size, fill);
        reading.join();
        EXPECT_EQ(sent, whole.size() - 8);
        EXPECT_TRUE(received == whole);
        // Pieces in order, none larger than a piece.
        uint64_t next = 0;
        for (const auto& [count, offset] : fills) {
            EXPECT_EQ(offset, next);
            EXPECT_LE(count, piece);
            next += count;
        }
        EXPECT_EQ(next, size);
    }
    // Too large for a message: refused before anything is made.
    {
        auto [client, server] = connected();
        bool filled = false;
        expectError(caught([&] { server->sendReturnBlob(RPCMessage::maximumSize, [&](uint8_t*, uint64_t, uint64_t) {
                        filled = true;
                    }); }),
                    "Korvid.RPCMessageWriter", "RPCMessageErrors", 0, "message size 2147483682 is greater than 2147483647 [send].");
        EXPECT_FALSE(filled);
    }
    const Error refused = Error::make("Korvid.Test", "D", 3, "no");
    // The first piece fails: nothing was sent and the connection goes on.
    {
        auto [client, server] = connected();
        EXPECT_EQ(caught([&] { server->sendReturnBlob(3 * piece, [&](uint8_t*, uint64_t, uint64_t) { throw refused; }); })
                      .message(),
                  "no");
        EXPECT_FALSE(server->isClosed());
        server->sendReturn(RPCPacketReturnPong::make());
        ASSERT_TRUE(client->receiveMessage());
        uint64_t size = 0;
        EXPECT_EQ(client->decodePacket(kClient, size)->name(), "ReturnPong");
    }
    // A later one: the connection closes; the peer's reply is cut short.
    {
        auto [client, server] = connected();
        std::thread replying([&, server = server] {
            EXPECT_TRUE(server->receiveMessage());
            uint64_t size = 0;
            server->receivePacket(kServer, size);
            EXPECT_EQ(caught([&] {
                          server->sendReturnBlob(3 * piece, [&](uint8_t* into, uint64_t count, uint64_t offset) {
                              if (offset != 0)
                                  throw refused;
                              std::fill_n(into, count, 1);
                          });
                      }).message(),
                      "no");
            EXPECT_TRUE(server->isClosed());
        });
        EXPECT_EQ(caught([&] { RPCSideClientCall::expectReturnBlob(client->call(kClient, RPCPacketCallPing::make())); })
                      .domain(),
                  "StreamErrors");
        replying.join();
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// A reply in pieces handed to sendReturn is its whole reply's bytes, its
// body starting as the reply classes say; a send that waits for its peer
// (here one that reads nothing until then) pauses it, so the fill can let
// go of what it holds between pieces.
TEST(RPCConnection, AReplyInPiecesIsTheWholeRepliesBytesAndIsPausedWhileItsPeerDoesNotRead) {
    const uint64_t size = 3 * RPCPacketReturnStreamed::pieceSize + 7;
    const Blob bytes = patterned(size, 50);
    for (const bool optional : {false, true}) {
        SCOPED_TRACE(optional ? "in an optional" : "a blob");
        const Blob whole = optional ? frameOf(*RPCPacketReturnOptionalBlob::make(Blob(bytes)))
                                    : frameOf(*RPCPacketReturnBlob::make(Blob(bytes)));
        EXPECT_EQ(whole.size() - RPCMessage::prefixSize - RPCConnection::headerSize - size,
                  optional ? RPCPacketReturnOptionalBlob::encodedBlobStart : RPCPacketReturnBlob::encodedBlobStart);
        std::atomic<int> pauses{0};
        const auto fill = [&](uint8_t* into, uint64_t count, uint64_t offset) {
            std::copy_n(bytes.data() + offset, count, into);
        };
        const auto pause = [&] { ++pauses; };
        const std::shared_ptr<RPCPacket> reply =
            optional ? std::shared_ptr<RPCPacket>(RPCPacketReturnStreamed::make<RPCPacketReturnOptionalBlob>(size, fill, pause))
                     : std::shared_ptr<RPCPacket>(RPCPacketReturnStreamed::make<RPCPacketReturnBlob>(size, fill, pause));
        EXPECT_EQ(reply->representation(), std::string(optional ? "ReturnOptionalBlob" : "ReturnBlob") + "(size=" + std::to_string(size) + ")");
        auto [client, server] = connected();
        Blob received(whole.size());
        std::thread reading([&, client = client] {
            for (int i = 0; i < 1000 && pauses.load() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(readWholeOf(*client->socket(), received));
        });
        EXPECT_EQ(server->sendReturn(reply), whole.size() - RPCMessage::prefixSize);
        reading.join();
        EXPECT_GT(pauses.load(), 0);
        EXPECT_TRUE(received == whole);
    }
}

} // namespace KORVID_UNITY_ID
