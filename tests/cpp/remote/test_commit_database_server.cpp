#include "Korvid_BlobCopier.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_Cancelation.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitNode.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturnStreamed.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCSideServerStorage.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_WaitErrors.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestBusyTimeout.h"
#include "Korvid_TestChunkSize.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kSideServer = "Korvid.CommitDatabaseRemoteRPCSideServer";
const std::string kReplies = "Korvid.RPCSideServerCall";

std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (line.compare(0, start.size(), start) == 0)
            found.push_back(line);
    return found;
}

// Whether the lines from `from` on hold a warning of one peer with `reason`
// in it, and that peer's "Loop Ended" after it.
bool droppedThenEnded(const std::vector<std::string>& lines, std::size_t from, const std::string& reason) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::size_t close = lines[i].find("]:");
        if (lines[i].rfind("WNG:[", 0) != 0 || close == std::string::npos ||
            lines[i].find(reason, close) == std::string::npos)
            continue;
        const std::string ended = "INF:" + lines[i].substr(4, close - 2) + "Loop Ended";
        return std::find(lines.begin() + i + 1, lines.end(), ended) != lines.end();
    }
    return false;
}

bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Polls `done` every 10 ms for at most 5 seconds.
template <class F>
bool eventually(F done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

Blob concat(const Blob& a, const Blob& b) {
    Blob joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

// The 8-byte big-endian length prefix of a frame.
Blob lengthPrefix(uint64_t length) {
    Blob prefix(8);
    for (int i = 0; i < 8; ++i)
        prefix[i] = uint8_t(length >> (56 - 8 * i));
    return prefix;
}

Blob messageOf(const UUId& kind, const Blob& body) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const Blob payload = concat(encodePacketHeader(codec, kind, body.size()), body);
    return concat(lengthPrefix(payload.size()), payload);
}

Blob messageOf(const RPCPacket& packet) {
    return messageOf(packet.kind(), encodePacketBody(StreamTokenBinaryCodec::instance(), packet));
}

// A peer on raw bytes: sends what it is given and reads one reply, or sees
// the connection end. Every receive waits 10 seconds at most.
class RawPeer {
public:
    explicit RawPeer(const std::string& path)
        : _socket(Socket::connectLocal(path)),
          _connection(RPCConnection::make(_socket, RPCProtocol::makeRemoteCommitDatabasing())) {
        const timeval limit{10, 0};
        ::setsockopt(_socket->descriptor(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    // The reply, or null when the server closed the connection.
    std::shared_ptr<RPCPacket> exchange(const Blob& bytes) {
        _socket->send(bytes.data(), bytes.size());
        if (_connection->pollMessage(10) != RPCPollResult::Ready)
            return nullptr;
        uint64_t size = 0;
        return _connection->decodePacket("Korvid.RawPeer", size);
    }
    // Whether a ping finds the connection ended, closed or reset.
    bool ended() {
        try {
            return exchange(messageOf(*RPCPacketCallPing::make())) == nullptr;
        } catch (const Error&) {
            return true;
        }
    }
    bool pings() {
        const auto reply = exchange(messageOf(*RPCPacketCallPing::make()));
        return reply && reply->kind() == RPCPacketReturnPong::packetKind;
    }

private:
    std::shared_ptr<Socket> _socket;
    std::shared_ptr<RPCConnection> _connection;
};

struct Expected {
    std::string component;
    std::string domain;
    int64_t code;
    std::string message; // a part of it
};

class CommitDatabaseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture = std::make_unique<KorvidTest::CommitFixture>(CommitDatabase::create(path(), "served"));
        fixture->setText("", "root", 1, "kept");
        root = (*fixture)["root"];
        fixture->database->close();
    }
    std::filesystem::path path() const { return folder.path() / "served.kcdb"; }
    std::string socketPath() const { return folder.file("server.sock"); }
    std::unique_ptr<KorvidTest::TestCommitServer> serve() {
        return std::make_unique<KorvidTest::TestCommitServer>(path(), Socket::createPassiveLocal(socketPath()), true);
    }

    KorvidTest::TempFolder folder;
    std::unique_ptr<KorvidTest::CommitFixture> fixture;
    CommitId root;
};

} // namespace

TEST_F(CommitDatabaseServerTest, HostilePeersGetAnErrorOrLoseTheirConnectionAndTheServerGoesOn) {
    auto server = serve();
    const Blob stored = KorvidTest::blobOf("ten bytes!");
    const BlobLayout layout = KorvidTest::kTableLayout;
    const BlobId storedId(layout, stored);
    {
        auto good = CommitDatabaseRemote::connectLocal(socketPath());
        ASSERT_TRUE(good->createBlob(storedId, layout, stored));
    }
    const BlobId otherId(layout, KorvidTest::blobOf("other"));
    const auto rootData = CommitDatabase::open(path(), true)->commitDatabasing()->commitData(root);
    const auto forgedHeader = CommitHeader::make(CommitId(KorvidTest::sequence20(7)), rootData->header()->parentCommitId(),
                                                 "forged", rootData->header()->commitType(),
                                                 rootData->header()->targetCommitId(), rootData->header()->timestamp());
    const auto forged = CommitData::make(std::shared_ptr<CommitHeader>(forgedHeader), Blob(rootData->data()));
    const uint64_t cap = uint64_t(1) << 31;

    struct Case {
        std::string name;
        Blob bytes;
        std::optional<Expected> error; // none: the connection ends without a reply
        // Answered within a second: refused before anything is written.
        bool quick = false;
        // Without a reply: a part of the warning that says why the
        // connection ended, logged before its "Loop Ended".
        std::string dropped = "";
    };
    Blob truncated = messageOf(*RPCPacketCallBlobInfo::make(storedId));
    truncated.resize(truncated.size() - 5);
    const Blob truncatedPayload(truncated.begin() + 8, truncated.end());
    std::vector<Case> cases = {
        {"zero length frame", lengthPrefix(0), std::nullopt, false,
         "RPCMessageErrors:1:the message announces an empty payload"},
        {"huge length frame", lengthPrefix(uint64_t(1) << 40), std::nullopt, false,
         "RPCMessageErrors:0:message size 1099511627776 is greater than 2147483647"},
        // A message that does not decode is not answered either.
        {"truncated body", concat(lengthPrefix(truncatedPayload.size()), truncatedPayload), std::nullopt, false,
         "StreamErrors:2:Prematurely reached the end of the stream"},
        {"three bytes of a kind", concat(lengthPrefix(3), Blob{0x0d, 1, 2}), std::nullopt, false,
         "StreamErrors:2:Prematurely reached the end of the stream"},
        {"a body that is not the kind's", messageOf(RPCPacketCallBlobInfo::packetKind, Blob{0x01, 0x02}), std::nullopt,
         false, "StreamErrors:11:"},
        {"unknown kind", messageOf(UUId::parse("00000000-1111-2222-3333-444444444444"), Blob()),
         Expected{kSideServer, "RPCProtocolErrors", 1,
                  "Unknown RPC packet ID {896e5f57-3c80-4778-b57b-d7e5b1347644} [_call]."}},
        {"a reply as a request", messageOf(*RPCPacketReturnVoid::make()),
         Expected{kSideServer, "RPCProtocolErrors", 1,
                  "Unknown RPC packet ID " + RPCPacketReturnVoid::packetKind.bracedRepresentation() + " [_call]."}},
        {"download above the cap", messageOf(*RPCPacketCallDownloadData::make(cap)),
         Expected{kReplies, "GeneralErrors", 0, "the size 2147483648 is above the largest reply"}},
        {"blobRead above the cap", messageOf(*RPCPacketCallBlobRead::make(1, uint64_t(1) << 40)),
         Expected{kReplies, "GeneralErrors", 0, "the size 1099511627776 is above"}},
        {"readBlob above the cap", messageOf(*RPCPacketCallReadBlob::make(storedId, cap, 0)),
         Expected{kReplies, "GeneralErrors", 0, "the size 2147483648 is above"}},
        {"readBlob past the stored size", messageOf(*RPCPacketCallReadBlob::make(storedId, cap - 64, 0)),
         Expected{kSideServer, "SQLiteTableBlobErrors", 31, "invalid size 2147483584 at offset 0"}},
        {"readBlob past the end by its offset", messageOf(*RPCPacketCallReadBlob::make(storedId, 4, ~uint64_t(0) - 1)),
         Expected{kSideServer, "SQLiteTableBlobErrors", 31, "invalid size 4"}},
        {"readBlob of a missing blob", messageOf(*RPCPacketCallReadBlob::make(otherId, cap - 64, 0)),
         Expected{"Korvid.SQLiteTableBlob ", "SQLiteTableBlobErrors", 31, "invalid offset 0"}},
        {"mode 7", messageOf(*RPCPacketCallBeginTransaction::make(TransactionMode(7))),
         Expected{kSideServer, "SQLiteErrors", 23, "Invalid transaction mode 7 [beginTransaction]."}},
        {"a blob under another id", messageOf(*RPCPacketCallCreateBlobWithId::make(otherId, layout, Blob(stored))),
         Expected{kSideServer, "GeneralErrors", 0,
                  "The content does not match the id " + otherId.encoded() + " [createBlob]."}},
        {"blobs with a wrong entry",
         messageOf(*RPCPacketCallCreateBlobs::make({BlobData::make(BlobId(layout, KorvidTest::blobOf("fine")), layout,
                                                                   KorvidTest::blobOf("fine")),
                                                    BlobData::make(otherId, layout, Blob(stored))})),
         Expected{kSideServer, "GeneralErrors", 0, "[createBlobs]."}},
        {"blobs with a null entry", messageOf(*RPCPacketCallCreateBlobs::make({nullptr})),
         Expected{kSideServer, "ContainerErrors", 0, "Unexpected null value [createBlobs]."}},
        {"no commit data", messageOf(*RPCPacketCallCreateCommitData::make(nullptr)),
         Expected{kSideServer, "ContainerErrors", 0, "Unexpected null value [createCommitData]."}},
        {"commit data without a header",
         messageOf(*RPCPacketCallCreateCommitData::make(CommitData::make(nullptr, Blob(rootData->data())))),
         Expected{kSideServer, "ContainerErrors", 0, "Unexpected null value [createCommitData]."}},
        {"commit data under another id", messageOf(*RPCPacketCallCreateCommitData::make(forged)),
         Expected{"Korvid.CommitDatabaseSQLite", "CommitErrors", 3, ""}},
        {"no definitions", messageOf(*RPCPacketCallExtendDefinitions::make(nullptr)),
         Expected{kSideServer, "ContainerErrors", 0, "Unexpected null value [extendDefinitions]."}},
    };
    // Reservations no disk holds: 2^40 above the space free (left out on a
    // machine with a TiB free), 2^62 above the largest database and 2^64 - 1
    // above a signed size.
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(path().c_str(), &disk), 0);
    const bool tebibyteFree = static_cast<unsigned __int128>(disk.f_bavail) * disk.f_frsize >= (uint64_t(1) << 40);
    const struct {
        const char* name;
        uint64_t size;
        int64_t code;
        std::string message;
    } reservations[] = {
        {"2^40", uint64_t(1) << 40, 41, "the reservation of 1099511627776 bytes for "},
        {"2^62", uint64_t(1) << 62, 40, "4611686018427387904 is greater than "},
        {"2^64 - 1", ~uint64_t(0), 40, "18446744073709551615 is greater than 9223372036854775807 for int64"},
    };
    for (const auto& r : reservations) {
        if (r.code == 41 && tebibyteFree)
            continue;
        cases.push_back({std::string("zero blob of ") + r.name,
                         messageOf(*RPCPacketCallCreateZeroBlob::make(otherId, layout, r.size)),
                         Expected{"Korvid.SQLiteTableBlob ", "SQLiteTableBlobErrors", r.code, r.message}, true});
        cases.push_back({std::string("stream of ") + r.name,
                         messageOf(*RPCPacketCallBlobStreamCreate::make(layout, r.size)),
                         Expected{"Korvid.SQLiteTableBlob ", "SQLiteTableBlobErrors", r.code, r.message}, true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer hostile(socketPath());
        const std::size_t linesBefore = server->logger()->messages().size();
        const auto started = std::chrono::steady_clock::now();
        const auto reply = hostile.exchange(c.bytes);
        if (c.quick) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        }
        if (!c.error) {
            EXPECT_EQ(reply, nullptr);
            EXPECT_TRUE(hostile.ended());
            EXPECT_TRUE(eventually([&] { return droppedThenEnded(server->logger()->messages(), linesBefore, c.dropped); }))
                << ::testing::PrintToString(server->logger()->messages());
        } else {
            ASSERT_TRUE(reply);
            ASSERT_EQ(reply->kind(), RPCPacketThrowError::packetKind) << reply->representation();
            const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
            EXPECT_EQ(error.component(), c.error->component);
            EXPECT_EQ(error.domain(), c.error->domain);
            EXPECT_EQ(error.code(), c.error->code);
            EXPECT_NE(error.message().find(c.error->message), std::string::npos) << error.message();
            EXPECT_TRUE(hostile.pings());
        }
        EXPECT_TRUE(RawPeer(socketPath()).pings());
    }
    // Nothing a hostile request carried was stored.
    auto check = CommitDatabase::open(path(), true)->commitDatabasing();
    EXPECT_EQ(check->blobIds(), std::set<BlobId>{storedId});
    EXPECT_EQ(check->commitIds(), std::set<CommitId>{root});
    EXPECT_FALSE(check->blobInfo(otherId));
}

// What the served file holds for its hostile peers: root <- second, off
// (a Disable of the root), side and merged (off with side), and a concept no
// key type holds.
KorvidTest::HostileHistory storeHostileLine(const std::filesystem::path& path, const KorvidTest::CommitFixture& fixture,
                                            const CommitId& root) {
    KorvidTest::CommitFixture history(CommitDatabase::open(path, false));
    history.ids = fixture.ids;
    history.setText("root", "second", 2, "two");
    history.disable("second", "off", "root");
    history.setText("root", "side", 3, "three");
    history.merge("off", "merged", "side");
    const KorvidTest::HostileHistory line{root, history["second"], history["merged"],
                                          KorvidTest::storeForeignConcept(history)};
    history.database->close();
    return line;
}

// A raw peer offers the hostile commit: the served file's storage, which
// checks every commit (its id too), refuses it, and the peer stays.
void expectServedRefusal(const std::string& socket, const KorvidTest::HostileCommit& c) {
    RawPeer hostile(socket);
    const auto reply = hostile.exchange(messageOf(*RPCPacketCallCreateCommitData::make(c.commitData)));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->kind(), RPCPacketThrowError::packetKind) << reply->representation();
    const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
    KorvidTest::expectRefused(error, "Korvid.CommitDatabaseSQLite", c);
    EXPECT_TRUE(hostile.pings());
}

// A peer that speaks the framing offers commits that would not read back:
// each is refused with an error saying why, and an honest client's fetch
// then copies the whole history.
TEST_F(CommitDatabaseServerTest, CommitsThatWouldNotReadBackAreRefusedAndAFetchCopiesTheHistory) {
    const KorvidTest::HostileHistory line = storeHostileLine(path(), *fixture, root);
    const std::set<CommitId> served = CommitDatabaseSQLite::open(path(), true)->commitIds();
    ASSERT_EQ(served.size(), 5u);
    auto server = serve();
    const auto codec = StreamBinaryCodec::instance();
    for (const auto& c : KorvidTest::hostileCommits(*fixture, codec, line)) {
        SCOPED_TRACE(c.name);
        expectServedRefusal(socketPath(), c);
        EXPECT_EQ(CommitDatabaseSQLite::open(path(), true)->commitIds(), served);
    }
    const auto target = CommitDatabaseSQLite::createInMemory();
    const auto remote = CommitDatabaseRemote::connectLocal(socketPath());
    const auto info =
        CommitSynchronizer::make(remote, target, CommitSynchronizer::Mode::Fetch, uint64_t(1) << 20)->sync(nullptr);
    EXPECT_EQ(info.fetch.commits, 5u);
    EXPECT_EQ(target->commitIds(), served);
    const auto copy = CommitDatabase::make(target);
    EXPECT_EQ(KorvidTest::stateDocuments(copy, (*fixture)["root"]).size(), 1u);
    EXPECT_EQ(CommitNode::build(copy)->children().size(), 1u);
    EXPECT_EQ(remote->commitIds(), served);
    // The root's text and the second's, the first disabled at "off".
    KorvidTest::expectHonestStepsWork(*fixture, remote, line.last, 2);
}

// The served file's storage asks what the record and the data tell before
// its write lock: while another connection holds the lock, the server's
// connections waiting for it not at all, a hostile commit is still refused
// for what it is, not as busy. Only the links not stored wait for the lock.
TEST_F(CommitDatabaseServerTest, ServedCommitsAreCheckedBeforeTheWriteLock) {
    const KorvidTest::BusyTimeoutScope impatient(0);
    const KorvidTest::HostileHistory line = storeHostileLine(path(), *fixture, root);
    auto server = serve();
    const auto codec = StreamBinaryCodec::instance();
    const auto holder = CommitDatabaseSQLite::open(path(), false, SQLite::defaultBusyTimeout);
    holder->beginTransaction(TransactionMode::Immediate);
    for (const auto& c : KorvidTest::hostileCommits(*fixture, codec, line)) {
        if (c.domain == "CommitErrors" && c.code == 0 && c.commitData->header()->commitType() != CommitType::Merge)
            continue;
        SCOPED_TRACE(c.name);
        expectServedRefusal(socketPath(), c);
    }
    holder->commit();
}

// A Merge needs the write lock only for its insert: while another connection
// holds that lock, a peer's Merge stored already is answered, and one of a
// commit with its own ancestor refused, as at any time; a new Merge of two
// diverged commits waits for the lock and is stored once it is free.
TEST_F(CommitDatabaseServerTest, AMergeIsCheckedWithoutTheWriteLock) {
    CommitId side, head, early;
    {
        KorvidTest::CommitFixture history(CommitDatabase::open(path(), false));
        history.ids = fixture->ids;
        side = history.setText("root", "side", 2, "side");
        early = history.setText("root", "early", 3, "early");
        head = history.setText("early", "head", 3, "head");
        history.merge("side", "stored", "head");
        history.database->close();
    }
    const KorvidTest::BusyTimeoutScope quick(50);
    auto server = serve();
    const auto codec = StreamBinaryCodec::instance();
    const auto merge = [&](const CommitId& parent, const CommitId& target) {
        return KorvidTest::commitRecord(codec, parent, "merge", CommitType::Merge, target, 5.0, Blob());
    };
    const auto holder = CommitDatabaseSQLite::open(path(), false);
    holder->beginTransaction(TransactionMode::Immediate);
    const std::string busy = "Database is busy";
    struct Case {
        const char* name;
        std::shared_ptr<CommitData> merge;
        // A reply of false when empty.
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"a Merge stored already", merge(side, head), ""},
        {"a Merge of the head with its ancestor", merge(head, early),
         "is not mergeable (one is the ancestor of the other)."},
        {"a Merge of the root with the head", merge(root, head), "is not mergeable"},
        {"a new Merge", merge(head, side), busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(socketPath());
        const auto reply = peer.exchange(messageOf(*RPCPacketCallCreateCommitData::make(c.merge)));
        ASSERT_TRUE(reply);
        if (c.refusal.empty()) {
            ASSERT_EQ(reply->kind(), RPCPacketReturnBool::packetKind) << reply->representation();
            EXPECT_FALSE(static_cast<const RPCPacketReturnBool&>(*reply).value());
            continue;
        }
        ASSERT_EQ(reply->kind(), RPCPacketThrowError::packetKind) << reply->representation();
        const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
        EXPECT_NE(error.message().find(c.refusal), std::string::npos) << error.what();
    }
    holder->rollback();
    RawPeer peer(socketPath());
    const auto reply = peer.exchange(messageOf(*RPCPacketCallCreateCommitData::make(merge(head, side))));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->kind(), RPCPacketReturnBool::packetKind) << reply->representation();
    EXPECT_TRUE(static_cast<const RPCPacketReturnBool&>(*reply).value());
}

TEST_F(CommitDatabaseServerTest, StreamsAreIdentifiedByTheBytesWrittenOnTheirConnection) {
    auto server = serve();
    auto remote = CommitDatabaseRemote::connectLocal(socketPath());
    const Blob bytes = KorvidTest::blobOf("0123456789");
    const BlobId id(KorvidTest::kTableLayout, bytes);
    const auto expectRefused = [](const std::function<void()>& f, const std::string& part) {
        const Error error = caught(f);
        EXPECT_EQ(error.component(), kSideServer);
        EXPECT_NE(error.message().find(part), std::string::npos) << error.message();
    };
    const UUId stream = remote->blobStreamCreate(KorvidTest::kTableLayout, bytes.size());
    expectRefused([&] { remote->blobStreamWrite(stream, bytes.data() + 4, 6, 4); }, "expects its bytes at offset 0, not 4");
    remote->blobStreamWrite(stream, bytes.data(), 4, 0);
    expectRefused([&] { remote->blobStreamWrite(stream, bytes.data(), 10, 4); }, "expects 6 more bytes, not 10");
    expectRefused([&] { remote->blobStreamClose(stream, id); }, "holds 4 of 10 bytes");
    const Blob wrong = KorvidTest::blobOf("XXXXXX");
    remote->blobStreamWrite(stream, wrong.data(), 6, 4);
    expectRefused([&] { remote->blobStreamClose(stream, id); }, "does not match the id " + id.encoded());
    EXPECT_FALSE(remote->blobInfo(id));

    const UUId good = remote->blobStreamCreate(KorvidTest::kTableLayout, bytes.size());
    remote->blobStreamWrite(good, bytes.data(), 3, 0);
    remote->blobStreamWrite(good, bytes.data() + 3, 7, 3);
    auto other = CommitDatabaseRemote::connectLocal(socketPath());
    expectRefused([&] { other->blobStreamClose(good, id); }, "was not created on this connection");
    remote->blobStreamClose(good, id);
    EXPECT_EQ(remote->blob(id), bytes);
}

// A stream is the connection's that created it. Through another, writing,
// closing and deleting it are answered as for a stream id the file does not
// hold (refused where the connection's streams are looked up; a delete
// changes nothing), and what its creator wrote is what its close stores.
TEST_F(CommitDatabaseServerTest, AStreamIsWrittenClosedAndDeletedOnlyThroughTheConnectionThatCreatedIt) {
    auto server = serve();
    auto creator = CommitDatabaseRemote::connectLocal(socketPath());
    auto other = CommitDatabaseRemote::connectLocal(socketPath());
    const BlobLayout layout = KorvidTest::kTableLayout;
    const Blob genuine = KorvidTest::blobOf("stream-bytes-genuine");
    const Blob hostile = KorvidTest::blobOf("STREAM-BYTES-HOSTILE");
    const BlobId id(layout, genuine);
    const UUId stream = creator->blobStreamCreate(layout, genuine.size());
    creator->blobStreamWrite(stream, genuine.data(), genuine.size(), 0);
    // What a call answers, the stream id's text shown as "<id>".
    const auto answer = [](const UUId& streamId, const std::function<void(const UUId&)>& call) {
        std::string text = "accepted";
        try {
            call(streamId);
        } catch (const Error& error) {
            text = error.component() + "|" + error.domain() + "|" + std::to_string(error.code()) + "|" +
                   error.message();
        }
        const std::string digits = streamId.encoded();
        for (auto at = text.find(digits); at != std::string::npos; at = text.find(digits))
            text.replace(at, digits.size(), "<id>");
        return text;
    };
    const struct {
        std::string name;
        std::function<void(const UUId&)> call;
        std::string unknown; // what a stream id never created gets
    } cases[] = {
        {"a write at the start", [&](const UUId& s) { other->blobStreamWrite(s, hostile.data(), hostile.size(), 0); },
         kSideServer + "|GeneralErrors|0|The stream {<id>} was not created on this connection [blobStreamWrite]."},
        {"a write at the end", [&](const UUId& s) { other->blobStreamWrite(s, hostile.data(), 1, genuine.size()); },
         kSideServer + "|GeneralErrors|0|The stream {<id>} was not created on this connection [blobStreamWrite]."},
        {"a write at an offset no signed integer holds",
         [&](const UUId& s) { other->blobStreamWrite(s, hostile.data(), 1, ~uint64_t(0)); },
         kSideServer + "|GeneralErrors|0|The stream {<id>} was not created on this connection [blobStreamWrite]."},
        {"a close under the id of the bytes written", [&](const UUId& s) { other->blobStreamClose(s, id); },
         kSideServer + "|GeneralErrors|0|The stream {<id>} was not created on this connection [blobStreamClose]."},
        {"a close under the id of other bytes",
         [&](const UUId& s) { other->blobStreamClose(s, BlobId(layout, hostile)); },
         kSideServer + "|GeneralErrors|0|The stream {<id>} was not created on this connection [blobStreamClose]."},
        {"a delete", [&](const UUId& s) { other->blobStreamDelete(s); }, "accepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string unknown = answer(UUId::create(), c.call);
        if (!c.unknown.empty()) {
            EXPECT_EQ(unknown, c.unknown);
        }
        EXPECT_EQ(answer(stream, c.call), unknown);
    }
    creator->blobStreamClose(stream, id);
    EXPECT_EQ(creator->blob(id), genuine);
    EXPECT_EQ(other->blob(id), genuine);
}

// A stream is closed only when its rows hold the bytes of the id: the file's
// other writers may have changed them, or taken them away, after the
// connection wrote them.
TEST_F(CommitDatabaseServerTest, AStreamIsClosedOnlyWhenItsRowsHoldTheBytesOfItsId) {
    auto server = serve();
    auto remote = CommitDatabaseRemote::connectLocal(socketPath());
    auto local = CommitDatabaseSQLite::open(path(), false);
    const BlobLayout layout = KorvidTest::kTableLayout;
    const Blob changed = KorvidTest::blobOf("X");
    struct Case {
        std::string name;
        uint64_t rowBytes; // 0: one row
        Blob content;
        std::function<void(const UUId&)> spoil;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"untouched in one row", 0, KorvidTest::blobOf("0123456789"), [](const UUId&) {}, true},
        {"untouched over three rows", 4, KorvidTest::blobOf("abcdefghij"), [](const UUId&) {}, true},
        {"a byte changed in one row", 0, KorvidTest::blobOf("klmnopqrst"),
         [&](const UUId& s) { local->blobStreamWrite(s, changed.data(), 1, 9); }, false},
        {"a byte changed in the last of three rows", 4, KorvidTest::blobOf("uvwxyzABCD"),
         [&](const UUId& s) { local->blobStreamWrite(s, changed.data(), 1, 9); }, false},
        {"the rows deleted", 0, KorvidTest::blobOf("EFGHIJKLMN"), [&](const UUId& s) { local->blobStreamDelete(s); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KorvidTest::ChunkSizeScope rows(c.rowBytes);
        const BlobId id(layout, c.content);
        const UUId stream = remote->blobStreamCreate(layout, c.content.size());
        remote->blobStreamWrite(stream, c.content.data(), c.content.size(), 0);
        c.spoil(stream);
        if (c.stored) {
            remote->blobStreamClose(stream, id);
            Blob read(c.content.size());
            remote->readBlob(id, read.data(), read.size(), 0);
            EXPECT_EQ(read, c.content);
            continue;
        }
        const Error refused = caught([&] { remote->blobStreamClose(stream, id); });
        EXPECT_EQ(refused.component(), kSideServer);
        EXPECT_EQ(refused.domain(), "GeneralErrors");
        EXPECT_EQ(refused.code(), 0);
        EXPECT_EQ(refused.message(), "The content does not match the id " + id.encoded() + " [blobStreamClose].");
        EXPECT_FALSE(remote->blobInfo(id));
        EXPECT_FALSE(local->blobInfo(id));
    }
}

// A reservation is frozen only once its bytes, in one row or over several,
// are the id's content; bytes of another id leave it unfrozen and writable,
// and a copy out of a source that holds them stores nothing.
TEST_F(CommitDatabaseServerTest, AReservationIsFrozenOnlyWhenItHoldsTheBytesOfItsId) {
    auto server = serve();
    auto remote = CommitDatabaseRemote::connectLocal(socketPath());
    const BlobLayout layout = KorvidTest::kTableLayout;
    const auto readBack = [&](const BlobId& id, uint64_t size) {
        Blob read(size);
        remote->readBlob(id, read.data(), read.size(), 0);
        return read;
    };
    struct Case {
        std::string name;
        uint64_t rowBytes; // 0: one row
        Blob content;      // the id's
        Blob written;      // what the peer writes at offset 0
    };
    const std::vector<Case> cases = {
        {"the id's bytes in one row", 0, KorvidTest::blobOf("0123456789"), KorvidTest::blobOf("0123456789")},
        {"the id's bytes over three rows", 4, KorvidTest::blobOf("abcdefghij"), KorvidTest::blobOf("abcdefghij")},
        {"another byte in one row", 0, KorvidTest::blobOf("klmnopqrst"), KorvidTest::blobOf("klmnopqrsX")},
        {"another byte in the last of three rows", 4, KorvidTest::blobOf("uvwxyzABCD"),
         KorvidTest::blobOf("uvwxyzABCX")},
        {"nothing written over the zeros", 0, KorvidTest::blobOf("EFGHIJKLMN"), Blob()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KorvidTest::ChunkSizeScope rows(c.rowBytes);
        const BlobId id(layout, c.content);
        ASSERT_TRUE(remote->createZeroBlob(id, layout, c.content.size()));
        if (!c.written.empty())
            remote->writeBlob(id, c.written.data(), c.written.size(), 0);
        if (c.written == c.content) {
            EXPECT_TRUE(remote->freezeBlob(id));
        } else {
            const Error refused = caught([&] { remote->freezeBlob(id); });
            EXPECT_EQ(refused.component(), kSideServer);
            EXPECT_EQ(refused.domain(), "GeneralErrors");
            EXPECT_EQ(refused.code(), 0);
            EXPECT_EQ(refused.message(), "The content does not match the id " + id.encoded() + " [freezeBlob].");
            EXPECT_FALSE(remote->blobInfo(id));
            // Still a reservation: the id's bytes make it freeze.
            remote->writeBlob(id, c.content.data(), c.content.size(), 0);
            EXPECT_TRUE(remote->freezeBlob(id));
        }
        EXPECT_EQ(readBack(id, c.content.size()), c.content);
        // A frozen blob stays frozen, an id without rows has nothing to freeze.
        EXPECT_TRUE(remote->freezeBlob(id));
    }
    EXPECT_FALSE(remote->freezeBlob(BlobId(layout, KorvidTest::blobOf("never reserved"))));

    // A source whose blob is not its id's content (stored locally, where the
    // id is taken as given), copied the way a synchronizer copies one blob.
    auto source = CommitDatabase::createInMemory()->commitDatabasing();
    const BlobId damaged(layout, KorvidTest::blobOf("what the id names"));
    ASSERT_TRUE(source->createBlob(damaged, layout, KorvidTest::blobOf("other bytes")));
    const Error copied = caught([&] { BlobCopier::copyOne(*source, *source->blobInfo(damaged), *remote, 4, {}); });
    EXPECT_EQ(copied.message(), "The content does not match the id " + damaged.encoded() + " [freezeBlob].");
    EXPECT_FALSE(remote->blobInfo(damaged));
    const Blob sound = KorvidTest::blobOf("a sound blob");
    const BlobId soundId(layout, sound);
    ASSERT_TRUE(source->createBlob(soundId, layout, sound));
    EXPECT_TRUE(BlobCopier::copyOne(*source, *source->blobInfo(soundId), *remote, 4, {}));
    EXPECT_EQ(readBack(soundId, sound.size()), sound);
}

// blobDatas served hands over what the same call on the file does:
// reservations too, and the same refusal of a chunked one.
TEST_F(CommitDatabaseServerTest, ServedBlobDatasAnswersAsTheFile) {
    auto server = serve();
    auto remote = CommitDatabaseRemote::connectLocal(socketPath());
    auto local = CommitDatabaseSQLite::open(path(), false);
    const BlobLayout layout = KorvidTest::kTableLayout;
    const Blob stored = KorvidTest::blobOf("a frozen blob");
    const BlobId frozen(layout, stored);
    ASSERT_TRUE(local->createBlob(frozen, layout, stored));
    const BlobId reserved(layout, KorvidTest::blobOf("reserved, half written"));
    ASSERT_TRUE(local->createZeroBlob(reserved, layout, 22));
    local->writeBlob(reserved, stored.data(), 5, 3);
    const BlobId chunked(layout, KorvidTest::blobOf("reserved over rows"));
    {
        const KorvidTest::ChunkSizeScope rows(4);
        ASSERT_TRUE(local->createZeroBlob(chunked, layout, 18));
    }
    const BlobId absent(layout, KorvidTest::blobOf("never stored"));

    const auto answer = [](CommitDatabasing& s, const std::set<BlobId>& ids) {
        std::string text;
        try {
            for (const auto& data : s.blobDatas(ids))
                text += data->blobId().encoded() + " " + data->blobLayout().representation() + " " +
                        KorvidTest::textOf(data->blob()) + ",";
        } catch (const Error& e) {
            text = e.domain() + " " + std::to_string(e.code()) + " " + e.message();
        }
        return text;
    };
    const struct {
        std::string name;
        std::set<BlobId> ids;
        uint64_t bytes; // of the rows blobDatas reads
    } cases[] = {
        {"a frozen blob", {frozen}, stored.size()},
        {"an unfrozen reservation", {reserved}, 22},
        {"both and an absent id", {frozen, reserved, absent}, stored.size() + 22},
        {"a reservation over rows", {reserved, chunked}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = answer(*local, c.ids);
        EXPECT_EQ(answer(*remote, c.ids), expected);
        if (c.bytes == 0) {
            EXPECT_NE(expected.find("exceeded 2GB"), std::string::npos) << expected;
            continue;
        }
        // What the reply is sized by before a byte is read.
        uint64_t bytes = 0;
        for (const auto& info : local->blobDatasInfos(c.ids))
            bytes += info->size();
        EXPECT_EQ(bytes, c.bytes);
    }
}

// The server's connection of a client goes with the client, and with it the
// streams the client left open; the server's finish takes the rest.
TEST_F(CommitDatabaseServerTest, StreamsLeftOpenGoWithTheirClientsConnection) {
    auto server = serve();
    const auto streamRows = [&] {
        const auto reader = CommitDatabaseSQLite::open(path(), true);
        Korvid::SQLiteStatement statement(reader->sqlite()->handle());
        statement.prepare("SELECT COUNT(*) FROM kr_blob WHERE identifier LIKE 'sid-%'");
        return statement.step() ? statement.columnInt64(0) : -1;
    };
    auto leaving = CommitDatabaseRemote::connectLocal(socketPath());
    auto staying = CommitDatabaseRemote::connectLocal(socketPath());
    const Blob piece(1000, 3);
    const UUId stream = leaving->blobStreamCreate(KorvidTest::kTableLayout, 1 << 20);
    leaving->blobStreamWrite(stream, piece.data(), piece.size(), 0);
    staying->blobStreamCreate(KorvidTest::kTableLayout, 1 << 20);
    EXPECT_EQ(streamRows(), 2);
    leaving.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (streamRows() != 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(streamRows(), 1);
    server->stop();
    EXPECT_EQ(streamRows(), 0);
}

TEST_F(CommitDatabaseServerTest, LogLinesOfOneClient) {
    auto server = serve();
    {
        auto remote = CommitDatabaseRemote::connectLocal(socketPath());
        remote->ping();
        EXPECT_THROW(remote->commit(), Error);
    }
    // A message that cannot be decoded and a frame that cannot be read each
    // end the loop, with no reply.
    for (const Blob& bytes : {concat(lengthPrefix(3), Blob{0x0d, 1, 2}), lengthPrefix(uint64_t(1) << 40)}) {
        RawPeer dropped(socketPath());
        EXPECT_EQ(dropped.exchange(bytes), nullptr);
    }
    server->stop();
    const auto lines = server->logger()->messages();
    EXPECT_EQ(withPrefix(lines, "CRI:Waiting at "), std::vector<std::string>{"CRI:Waiting at " + socketPath()});
    EXPECT_EQ(withPrefix(lines, "INF:[").size() % 2, 0u);
    EXPECT_TRUE(anyContains(lines, "]:Loop Started"));
    EXPECT_TRUE(anyContains(lines, "]:Loop Ended"));
    EXPECT_TRUE(anyContains(lines, "CallPing -> ReturnPong"));
    EXPECT_TRUE(anyContains(lines, "CallCommit -> ThrowError"));
    // Why each dropped client was dropped comes before its "Loop Ended".
    EXPECT_EQ(withPrefix(lines, "WNG:[").size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(droppedThenEnded(lines, 0, "StreamErrors:2:Prematurely reached the end of the stream"));
    EXPECT_TRUE(droppedThenEnded(lines, 0, "RPCMessageErrors:0:message size 1099511627776 is greater"));
}

TEST_F(CommitDatabaseServerTest, Lifecycle) {
    auto logger = LoggerReport::make(10);
    auto cancelation = Cancelation::make();
    expectError(caught([&] {
                    CommitDatabaseServer::make(folder.path() / "missing.kcdb", Socket::createPassiveLocal(socketPath()),
                                               logger, cancelation, 1);
                }),
                "Korvid.CommitDatabaseServer", "SQLiteTableCommitErrors", 0,
                "The SQL schema of " + (folder.path() / "missing.kcdb").string() + " is not compatible with commit [make].");
    std::filesystem::remove(socketPath());

    auto server = CommitDatabaseServer::make(path(), Socket::createPassiveLocal(socketPath()), logger, cancelation, 1);
    server->start();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(server->step(1));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900));
    EXPECT_EQ(server->clientCount(), 0u);
    EXPECT_FALSE(server->step(-1));
    EXPECT_TRUE(anyContains(logger->messages(), "CRI:*Client Error*\n"));

    // Two clients at once, each on its own thread.
    auto first = CommitDatabaseRemote::connectLocal(socketPath());
    auto second = CommitDatabaseRemote::connectLocal(socketPath());
    EXPECT_TRUE(server->step(1));
    EXPECT_TRUE(server->step(1));
    EXPECT_EQ(first->commitIds(), second->commitIds());
    EXPECT_EQ(server->clientCount(), 2u);

    // Ended threads are joined by the next step.
    first.reset();
    second->close();
    EXPECT_TRUE(eventually([&] {
        server->step(0);
        return server->clientCount() == 0;
    }));

    auto idle = CommitDatabaseRemote::connectLocal(socketPath());
    EXPECT_TRUE(server->step(1));
    idle->ping(); // its thread has its database
    auto unserved = CommitDatabaseRemote::connectLocal(socketPath());
    std::filesystem::rename(path(), folder.path() / "moved.kcdb");
    EXPECT_TRUE(server->step(1));
    // Its database cannot be opened as it connects: its thread logs why,
    // closes the connection and is done, so a step joins it.
    EXPECT_TRUE(eventually([&] {
        const auto failures = withPrefix(logger->messages(), "WNG:Client thread ended on error: ");
        return failures.size() == 1 && failures[0].find("no such file " + path().string()) != std::string::npos;
    }));
    EXPECT_TRUE(eventually([&] {
        server->step(0);
        return server->clientCount() == 1;
    }));
    EXPECT_THROW(unserved->ping(), Error);
    std::filesystem::rename(folder.path() / "moved.kcdb", path());

    // Cancelled: the idle client's loop ends within about a second.
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_EQ(server->finishBefore(0), 1u);
    EXPECT_EQ(server->finishBefore(5), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(4));
    EXPECT_EQ(server->clientCount(), 0u);
    EXPECT_THROW(idle->commitIds(), Error);
    server->finish();

    EXPECT_FALSE(server->step(1));
    EXPECT_TRUE(anyContains(logger->messages(), "the socket is closed"));
}

// A step that failed says so in a line; one with no room even for that line
// still returns false (it does not throw), and the server serves on.
TEST_F(CommitDatabaseServerTest, AFailedStepWhoseLineFindsNoRoomStillReturnsFalse) {
    struct Roomless : Logging {
        void log(uint8_t, const std::string& message) override {
            if (message.rfind("*Client Error*", 0) == 0)
                throw std::bad_alloc();
        }
    };
    auto server =
        CommitDatabaseServer::make(path(), Socket::createPassiveLocal(socketPath()), std::make_shared<Roomless>(),
                                   Cancelation::make(), 1);
    server->start();
    bool stepped = true;
    EXPECT_NO_THROW(stepped = server->step(-1));
    EXPECT_FALSE(stepped);
    auto client = CommitDatabaseRemote::connectLocal(socketPath());
    EXPECT_TRUE(server->step(1));
    EXPECT_GE(client->ping(), 0);
    client->close();
    server->finish();
}

TEST_F(CommitDatabaseServerTest, AfterAHostsCancelationNewClientsAreClosedUnserved) {
    auto logger = LoggerReport::make(20);
    auto cancelation = Cancelation::make();
    auto server = CommitDatabaseServer::make(path(), Socket::createPassiveLocal(socketPath()), logger, cancelation, 1);
    server->start();
    cancelation->cancel();
    auto late = CommitDatabaseRemote::connectLocal(socketPath());
    EXPECT_TRUE(server->step(1));
    EXPECT_THROW(late->commitIds(), Error);
    EXPECT_EQ(server->finishBefore(5), 0u);
    EXPECT_EQ(withPrefix(logger->messages(), "INF:[").size(), 2u);
}

TEST_F(CommitDatabaseServerTest, DestroyingAServerWithAConnectedClientEndsItsThread) {
    auto logger = LoggerReport::make(20);
    auto remote = std::shared_ptr<CommitDatabaseRemote>();
    {
        auto server =
            CommitDatabaseServer::make(path(), Socket::createPassiveLocal(socketPath()), logger, Cancelation::make(), 1);
        server->start();
        remote = CommitDatabaseRemote::connectLocal(socketPath());
        EXPECT_TRUE(server->step(1));
        remote->ping();
    }
    EXPECT_THROW(remote->ping(), Error);
    EXPECT_TRUE(anyContains(logger->messages(), "Loop Ended"));
}

TEST(CommitDatabaseRemoteRPCSideServer, ServesOneRequestAtATimeWithoutALogger) {
    auto [near, far] = KorvidTest::socketPair();
    auto database = CommitDatabase::createInMemory()->commitDatabasing();
    auto side = CommitDatabaseRemoteRPCSideServer::make(near, database, nullptr, 1);
    EXPECT_EQ(side->_call(RPCPacketCallPing::make())->kind(), RPCPacketReturnPong::packetKind);
    const auto download = side->_call(RPCPacketCallDownloadData::make(1000000));
    EXPECT_EQ(static_cast<const RPCPacketReturnOptionalBlob&>(*download).value(), Blob(1000000, 0));
    const auto empty = side->_call(RPCPacketCallDownloadData::make(0));
    EXPECT_EQ(static_cast<const RPCPacketReturnOptionalBlob&>(*empty).value(), Blob());
    EXPECT_EQ(side->_call(RPCPacketCallUploadData::make(10))->kind(), RPCPacketReturnVoid::packetKind);

    auto client = RPCConnection::make(far, RPCProtocol::makeRemoteCommitDatabasing());
    EXPECT_TRUE(side->serveOne(nullptr)); // nothing came within the second
    client->sendPacket(RPCPacketCallUUId::make());
    EXPECT_TRUE(side->serveOne(nullptr));
    ASSERT_TRUE(client->receiveMessage());
    uint64_t size = 0;
    EXPECT_EQ(client->decodePacket("test", size)->kind(), RPCPacketReturnUUId::packetKind);
    auto cancelation = Cancelation::make();
    EXPECT_EQ(side->waitRequest(cancelation, 1), 1);
    cancelation->cancel();
    EXPECT_EQ(side->waitRequest(cancelation, 1), 2);
    far->close();
    EXPECT_FALSE(side->serveOne(nullptr));
}

// A client that sends its next requests before the replies: what one receive
// took in ahead is served at once, without waiting for the socket.
TEST(CommitDatabaseRemoteRPCSideServer, ServesRequestsThatArriveTogether) {
    auto [near, far] = KorvidTest::socketPair();
    auto side = CommitDatabaseRemoteRPCSideServer::make(near, CommitDatabase::createInMemory()->commitDatabasing(),
                                                        nullptr, 1);
    const Blob requests =
        concat(concat(messageOf(*RPCPacketCallPing::make()), messageOf(*RPCPacketCallUUId::make())),
               messageOf(*RPCPacketCallPing::make()));
    far->send(requests.data(), requests.size());
    EXPECT_TRUE(side->serveOne(nullptr));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(side->waitRequest(nullptr, 1), CommitDatabaseRemoteRPCSideServer::Request);
        EXPECT_TRUE(side->serveOne(nullptr));
    }
    EXPECT_EQ(side->waitRequest(nullptr, 1), CommitDatabaseRemoteRPCSideServer::TimedOut);
    auto client = RPCConnection::make(far, RPCProtocol::makeRemoteCommitDatabasing());
    for (const UUId& kind : {RPCPacketReturnPong::packetKind, RPCPacketReturnUUId::packetKind,
                             RPCPacketReturnPong::packetKind}) {
        ASSERT_EQ(client->pollMessage(0), RPCPollResult::Ready);
        uint64_t size = 0;
        EXPECT_EQ(client->decodePacket("test", size)->kind(), kind);
    }
}

// For any cause but a busy file, a client whose database cannot be opened
// has its connection closed, with one warning line saying why: it may
// connect again, and is served once the cause is gone.
TEST_F(CommitDatabaseServerTest, AClientWhoseDatabaseCannotBeOpenedIsClosedAndServedWhenItConnectsAgain) {
    auto server = serve();
    const auto kept = folder.path() / "kept.kcdb";
    const auto write = [&](const std::string& text) {
        std::ofstream out(path(), std::ios::binary);
        out << text;
    };
    const auto failures = [&] { return withPrefix(server->logger()->messages(), "WNG:Client thread ended on error: "); };
    struct Case {
        std::string name;
        std::function<void()> spoil; // with the database moved away
        Expected error;
    };
    const std::vector<Case> cases = {
        {"the file is gone", [] {},
         Expected{"Korvid.CommitDatabaseSQLite", "DatabaseErrors", 1, "no such file " + path().string() + " [open]."}},
        {"a file that is no database", [&] { write(std::string(4096, 'x')); },
         Expected{"Korvid.SQLiteStatement", "SQLiteErrors", 30, "file is not a database"}},
        {"a database without the commit tables",
         [&] {
             auto other = SQLite::make(path());
             other->create(false);
             other->exec("CREATE TABLE unrelated (x INTEGER)");
         },
         Expected{"Korvid.CommitDatabaseSQLite", "SQLiteTableCommitErrors", 0, "is not compatible with commit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t failed = failures().size();
        std::filesystem::rename(path(), kept);
        c.spoil();
        // Not even the ping is answered.
        EXPECT_TRUE(RawPeer(socketPath()).ended());
        EXPECT_TRUE(eventually([&] { return failures().size() == failed + 1; }));
        const std::string why = c.error.component + ":" + c.error.domain + ":" + std::to_string(c.error.code) + ":";
        if (failures().size() == failed + 1) {
            const std::string line = failures().back();
            EXPECT_NE(line.find(why), std::string::npos) << line;
            EXPECT_NE(line.find(c.error.message, line.find(why)), std::string::npos) << line;
        }
        std::filesystem::remove(path());
        std::filesystem::rename(kept, path());
        // The server goes on, and serves the file once it is back.
        auto remote = CommitDatabaseRemote::connectLocal(socketPath());
        EXPECT_EQ(remote->commitIds(), std::set<CommitId>{root});
    }
    server->stop();
    EXPECT_EQ(failures().size(), cases.size());
    // A client whose database was never opened started no loop.
    EXPECT_FALSE(anyContains(server->logger()->messages(), "WNG:["));
}

// A file busy as the client connected is opened by its next request that
// needs it. When that open fails for another cause, the request is told why,
// then the connection is closed as it would have been at the start.
TEST_F(CommitDatabaseServerTest, AFileBusyAsTheClientConnectedThatCannotBeOpenedLaterIsTheReplyThenTheClose) {
    auto server = serve();
    const auto moved = folder.path() / "moved.kcdb";
    auto holder = CommitDatabaseSQLite::open(path(), false);
    holder->beginTransaction(TransactionMode::Exclusive);
    RawPeer late(socketPath());
    EXPECT_TRUE(late.pings());
    holder->rollback();
    holder.reset();
    std::filesystem::rename(path(), moved);
    const auto reply = late.exchange(messageOf(*RPCPacketCallBlobIds::make()));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->kind(), RPCPacketThrowError::packetKind) << reply->representation();
    const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
    EXPECT_EQ(error.domain(), "DatabaseErrors");
    EXPECT_EQ(error.message(), "no such file " + path().string() + " [open].");
    EXPECT_TRUE(late.ended());
    std::filesystem::rename(moved, path());
    EXPECT_TRUE(eventually([&] {
        const auto failures = withPrefix(server->logger()->messages(), "WNG:Client thread ended on error: ");
        return failures.size() == 1 && failures[0].find("no such file " + path().string()) != std::string::npos;
    }));
    EXPECT_EQ(CommitDatabaseRemote::connectLocal(socketPath())->commitIds(), std::set<CommitId>{root});
}

namespace {

// A side server on one end of a socket pair, its client on the other: one
// request sent, served and its reply read back.
struct SidePair {
    explicit SidePair(CommitDatabaseRemoteRPCSideServer::Opener opener) {
        auto [near, far] = KorvidTest::socketPair();
        side = CommitDatabaseRemoteRPCSideServer::make(near, std::move(opener), nullptr, 1);
        client = RPCConnection::make(far, RPCProtocol::makeRemoteCommitDatabasing());
    }
    // The reply, and whether the loop goes on after it.
    std::pair<std::shared_ptr<RPCPacket>, bool> exchange(const std::shared_ptr<RPCPacket>& request) {
        client->sendPacket(request);
        const bool goesOn = side->serveOne(nullptr);
        if (client->pollMessage(5) != RPCPollResult::Ready)
            return {nullptr, goesOn};
        uint64_t size = 0;
        return {client->decodePacket("test", size), goesOn};
    }
    std::shared_ptr<CommitDatabaseRemoteRPCSideServer> side;
    std::shared_ptr<RPCConnection> client;
};

void expectErrorReply(const std::shared_ptr<RPCPacket>& reply, const std::string& domain, int64_t code,
                      const std::string& part) {
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->kind(), RPCPacketThrowError::packetKind) << reply->representation();
    const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
    EXPECT_EQ(error.domain(), domain);
    EXPECT_EQ(error.code(), code);
    EXPECT_NE(error.message().find(part), std::string::npos) << error.message();
}

} // namespace

// Made with an opener, the side server opens the database at the first
// request that needs it, never for the ping and the transfer tests. A busy
// file is that request's answer and is tried again by the next one; any
// other failure is its answer, then the loop ends.
TEST(CommitDatabaseRemoteRPCSideServer, AFailedOpenIsTheReplyAndOnlyABusyFileIsTriedAgain) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "c.kcdb";
    CommitDatabase::create(path, "")->close();
    struct Case {
        std::string name;
        Error failure;
        bool triedAgain;
    };
    const std::vector<Case> cases = {
        {"a busy file", SQLiteErrors::databaseBusy("Korvid.SQLiteStatement", "prepare", "database is locked"), true},
        {"a missing file", DatabaseErrors::noSuchFile("Korvid.CommitDatabaseSQLite", "open", path), false},
        {"a file of another kind", SQLiteErrors::functionFailed("Korvid.SQLiteStatement", "prepare", "file is not a database"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int opens = 0;
        SidePair pair([&]() -> std::shared_ptr<CommitDatabasing> {
            if (++opens <= 2)
                throw c.failure;
            return CommitDatabase::open(path, false)->commitDatabasing();
        });
        EXPECT_EQ(pair.exchange(RPCPacketCallPing::make()).first->kind(), RPCPacketReturnPong::packetKind);
        EXPECT_EQ(pair.exchange(RPCPacketCallUploadData::make(10)).first->kind(), RPCPacketReturnVoid::packetKind);
        EXPECT_EQ(opens, 0);
        const auto [reply, goesOn] = pair.exchange(RPCPacketCallUUId::make());
        expectErrorReply(reply, c.failure.domain(), c.failure.code(), c.failure.message());
        EXPECT_EQ(opens, 1);
        EXPECT_EQ(goesOn, c.triedAgain);
        EXPECT_EQ(pair.side->openFailure() == nullptr, c.triedAgain);
        if (!c.triedAgain)
            continue;
        // Busy again, then open.
        const auto [again, againGoesOn] = pair.exchange(RPCPacketCallUUId::make());
        expectErrorReply(again, c.failure.domain(), c.failure.code(), c.failure.message());
        EXPECT_TRUE(againGoesOn);
        const auto [next, nextGoesOn] = pair.exchange(RPCPacketCallUUId::make());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->kind(), RPCPacketReturnUUId::packetKind);
        EXPECT_TRUE(nextGoesOn);
        EXPECT_EQ(opens, 3);
        EXPECT_EQ(pair.exchange(RPCPacketCallPing::make()).first->kind(), RPCPacketReturnPong::packetKind);
        EXPECT_EQ(opens, 3);
    }
}

// Each client's database is opened as it connects, waiting for no other
// client's lock: one connected before another began an exclusive
// transaction answers at once, and so does the ping of one that connects
// during it, whose database is opened by its next request after it.
TEST_F(CommitDatabaseServerTest, AClientsDatabaseOpensAsItConnectsWithoutWaitingForAnotherClientsLock) {
    auto server = serve();
    const auto prompt = [](const std::function<void()>& call) {
        const auto started = std::chrono::steady_clock::now();
        call();
        // Far below the busy timeout of a statement.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    };
    auto early = CommitDatabaseRemote::connectLocal(socketPath());
    early->ping(); // answered once its database is open
    auto holder = CommitDatabaseRemote::connectLocal(socketPath());
    holder->beginTransaction(TransactionMode::Exclusive);
    prompt([&] { EXPECT_FALSE(early->inTransaction()); });
    prompt([&] { early->ping(); });
    auto late = CommitDatabaseRemote::connectLocal(socketPath());
    prompt([&] { late->ping(); });
    prompt([&] { late->ping(); });
    holder->rollback();
    EXPECT_EQ(late->commitIds(), std::set<CommitId>{root});
    EXPECT_EQ(early->commitIds(), std::set<CommitId>{root});
    server->stop();
    EXPECT_FALSE(anyContains(server->logger()->messages(), "WNG:"));
}

TEST(CommitDatabaseRemoteRPCSideServer, ARequestThatMeetsAnotherConnectionsLockIsAnsweredBusyAndTheLoopGoesOn) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "c.kcdb";
    CommitDatabase::create(path, "")->close();
    SidePair pair([&]() -> std::shared_ptr<CommitDatabasing> {
        auto opened = CommitDatabaseSQLite::open(path, false);
        opened->sqlite()->setBusyTimeout(200);
        return opened;
    });
    EXPECT_EQ(pair.exchange(RPCPacketCallBlobIds::make()).first->kind(), RPCPacketReturnSetOfBlobId::packetKind);
    auto holder = CommitDatabaseSQLite::open(path, false);
    holder->beginTransaction(TransactionMode::Exclusive);
    const auto start = std::chrono::steady_clock::now();
    const auto [busy, goesOn] = pair.exchange(RPCPacketCallBlobIds::make());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    expectErrorReply(busy, "SQLiteErrors", 31, "Database is busy");
    EXPECT_TRUE(goesOn);
    EXPECT_EQ(pair.exchange(RPCPacketCallPing::make()).first->kind(), RPCPacketReturnPong::packetKind);
    holder->rollback();
    EXPECT_EQ(pair.exchange(RPCPacketCallBlobIds::make()).first->kind(), RPCPacketReturnSetOfBlobId::packetKind);
}

namespace {

// Answers blobDatas with one shared blob as many times as asked for, so a
// reply beyond the largest message costs a megabyte. When `sized`, its
// blobInfos tell the sizes of that reply, as stored rows would.
class RepeatingBlobDatas : public KorvidTest::ForwardingCommitDatabasing {
public:
    RepeatingBlobDatas(std::shared_ptr<CommitDatabasing> inner, std::shared_ptr<BlobData> data, uint64_t times,
                       bool sized)
        : ForwardingCommitDatabasing(std::move(inner)), _data(std::move(data)), _times(times), _sized(sized) {}
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override {
        if (!_sized)
            return ForwardingCommitDatabasing::blobInfos(blobIds);
        return std::vector<std::shared_ptr<BlobInfo>>(
            _times, BlobInfo::make(_data->blobId(), _data->blobLayout(), _data->size(), false, 1));
    }
    std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>&) override {
        ++read;
        return std::vector<std::shared_ptr<BlobData>>(_times, _data);
    }
    int read = 0;

private:
    std::shared_ptr<BlobData> _data;
    uint64_t _times;
    bool _sized;
};

} // namespace

// A read sent in pieces whose read transaction cannot end, its commit
// stopped by a wait that raises the interruption (no std::exception), is
// netted where the pause and the last piece end it: the transaction is
// rolled back, the reply is whole and the loop goes on.
TEST(CommitDatabaseRemoteRPCSideServer, AStopRaisedWhileAReadInPiecesPausesIsNetted) {
    const uint64_t size = kRPCStreamedReadSize + RPCPacketReturnStreamed::pieceSize + 3;
    const BlobLayout layout("uchar", 1);
    const BlobId large(layout, KorvidTest::blobOf("stands for zeros read in pieces"));
    auto database = std::make_shared<KorvidTest::ForwardingCommitDatabasing>(
        CommitDatabase::createInMemory()->commitDatabasing());
    ASSERT_TRUE(database->createZeroBlob(large, layout, size));
    ASSERT_TRUE(database->freezeBlob(large));
    database->calls.clear();
    database->before = [](const std::string& operation) {
        if (operation == "commit")
            throw WaitErrors::interrupted("Korvid.Test", "commit");
    };
    SidePair pair([database]() -> std::shared_ptr<CommitDatabasing> { return database; });
    std::shared_ptr<RPCPacket> reply;
    std::thread reading([&] {
        if (pair.client->pollMessage(30) == RPCPollResult::Ready) {
            uint64_t received = 0;
            reply = pair.client->decodePacket("test", received);
        }
    });
    pair.client->sendPacket(RPCPacketCallReadBlob::make(large, size, 0));
    const bool goesOn = pair.side->serveOne(nullptr);
    reading.join();
    EXPECT_TRUE(goesOn);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->kind(), RPCPacketReturnBlob::packetKind) << reply->representation();
    const Blob& bytes = static_cast<const RPCPacketReturnBlob&>(*reply).value();
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), uint8_t(0)), int64_t(size));
    EXPECT_GE(database->calls["commit"], 1);
    EXPECT_EQ(database->calls["rollback"], database->calls["commit"]);
    database->before = nullptr;
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(pair.exchange(RPCPacketCallPing::make()).first->kind(), RPCPacketReturnPong::packetKind);
}

// Past the largest message, the reply is the send's error, and the loop goes
// on. When the stored sizes give the reply's size, it is the same error,
// raised before a blob is read.
TEST(CommitDatabaseRemoteRPCSideServer, AReplyTooLargeForAMessageBecomesAnErrorReply) {
    const Blob bytes(uint64_t(1) << 20, 5);
    const BlobId id(KorvidTest::kTableLayout, bytes);
    std::vector<std::string> messages;
    for (const bool sized : {false, true}) {
        SCOPED_TRACE(sized ? "sized from the rows" : "sized when sent");
        auto database = std::make_shared<RepeatingBlobDatas>(
            CommitDatabase::createInMemory()->commitDatabasing(),
            BlobData::make(id, KorvidTest::kTableLayout, Blob(bytes)), 2100, sized);
        SidePair pair([database]() -> std::shared_ptr<CommitDatabasing> { return database; });
        const auto [reply, goesOn] = pair.exchange(RPCPacketCallBlobDatas::make({id}));
        expectErrorReply(reply, "RPCMessageErrors", 0, "is greater than 2147483647 [send].");
        if (reply && reply->kind() == RPCPacketThrowError::packetKind) {
            const Error& error = static_cast<const RPCPacketThrowError&>(*reply).error();
            EXPECT_EQ(error.component(), "Korvid.RPCMessageWriter");
            messages.push_back(error.message());
        }
        EXPECT_EQ(database->read, sized ? 0 : 1);
        EXPECT_TRUE(goesOn);
        EXPECT_EQ(pair.exchange(RPCPacketCallPing::make()).first->kind(), RPCPacketReturnPong::packetKind);
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
}

} // namespace KORVID_UNITY_ID
