// Tests of CommitDatabaseRemote: answers as the local database, the facade, and replies checked before use.
#include "Korvid_BlobData.h"
#include "Korvid_Codec.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_SQLite.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamReadingHelper.h"
#include "Korvid_StreamTokenBinaryCodec.h"

#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestTempFolder.h"
#include "Korvid_TestHookScope.h"
#include "Korvid_TestMemoryLimit.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestRPCServer.h"
#include "remote/support/Korvid_TestResident.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>

#include <malloc.h>
#include <sys/socket.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kClient = "Korvid.CommitDatabaseRemoteRPCSideClient";

using Row = KorvidTest::StorageRow<CommitDatabasing>;

// What a row of the commit table works on: the storage and, made on it, the
// facade of the commit engine with the fixture's definitions.
struct CommitRun {
    std::shared_ptr<CommitDatabasing> storage;
    std::unique_ptr<KorvidTest::CommitFixture> fixture;
};

std::string labelOf(CommitDatabasing& storage, const CommitId& id) {
    const auto header = storage.commitHeader(id);
    return header ? header->label() : "unknown";
}

std::string labelsOf(CommitDatabasing& storage, const std::set<CommitId>& ids) {
    std::vector<std::string> labels;
    for (const auto& id : ids)
        labels.push_back(labelOf(storage, id));
    std::sort(labels.begin(), labels.end());
    std::string text;
    for (const auto& label : labels)
        text += label + ",";
    return text;
}

std::vector<Row> commitRows(std::shared_ptr<CommitRun> run) {
    const CommitId unknown(KorvidTest::sequence20(9));
    const Blob bytes = KorvidTest::blobOf("blob data");
    const auto blobData = BlobData::make(BlobId(KorvidTest::kTableLayout, bytes), KorvidTest::kTableLayout, Blob(bytes));
    auto& f = *run->fixture;
    auto id = [&f](const std::string& label) { return f[label]; };
    return {
        {"first on empty", [](CommitDatabasing& s) { return std::to_string(s.firstCommitId().has_value()); }},
        {"commits", [&f](CommitDatabasing&) {
             f.setText("", "root", 1, "a");
             f.setText("root", "left", 2, "b");
             f.setText("root", "right", 3, "c");
             f.merge("left", "merged", "right");
             return std::string("done");
         }},
        {"commitIds", [](CommitDatabasing& s) { return labelsOf(s, s.commitIds()); }},
        {"headCommitIds", [](CommitDatabasing& s) { return labelsOf(s, s.headCommitIds()); }},
        {"childrenCommitIds", [=](CommitDatabasing& s) { return labelsOf(s, s.childrenCommitIds(id("root"))); }},
        {"nephewCommitIds", [=](CommitDatabasing& s) { return labelsOf(s, s.nephewCommitIds(id("right"))); }},
        {"firstCommitId", [](CommitDatabasing& s) { return labelOf(s, *s.firstCommitId()); }},
        {"lastCommitId", [](CommitDatabasing& s) { return labelOf(s, *s.lastCommitId()); }},
        {"commitExists", [=](CommitDatabasing& s) {
             return KorvidTest::textOf(s.commitExists(id("left"))) + KorvidTest::textOf(s.commitExists(unknown));
         }},
        {"commitHeader", [=](CommitDatabasing& s) {
             const auto header = s.commitHeader(id("merged"));
             return header->label() + " " + std::to_string(int(header->commitType())) + " " +
                    labelOf(s, header->parentCommitId()) + " " + labelOf(s, header->targetCommitId()) + " " +
                    std::to_string(s.commitHeader(unknown) == nullptr);
         }},
        {"commitData", [=](CommitDatabasing& s) {
             const auto data = s.commitData(id("left"));
             return data->header()->label() + " " + std::to_string(data->data().size()) + " " +
                    std::to_string(s.commitData(unknown) == nullptr);
         }},
        {"commitData verifies", [=](CommitDatabasing& s) {
             const auto data = s.commitData(id("left"));
             return std::to_string(Commit::commitId(data, Codec::check(s.codecName())) == id("left"));
         }},
        {"commitDatas", [=](CommitDatabasing& s) {
             std::string text;
             for (const auto& data : s.commitDatas({id("root"), unknown, id("right")}))
                 text += data->header()->label() + ",";
             return text;
         }},
        {"commitDataAll", [](CommitDatabasing& s) { return std::to_string(s.commitDataAll().size()); }},
        {"createCommitData again", [=](CommitDatabasing& s) { return KorvidTest::textOf(s.createCommitData(s.commitData(id("root")))); }},
        {"syncData", [=](CommitDatabasing& s) {
             const auto sync = s.syncData({id("root")});
             return sync->codecName() + " " + std::to_string(sync->definitionsHexDigest() == s.definitionsHexDigest()) +
                    " " + std::to_string(sync->commitDatas().size());
         }},
        {"unknownBlobIds", [=](CommitDatabasing& s) {
             return KorvidTest::textOf(s.unknownBlobIds({blobData->blobId()}));
         }},
        {"createBlobs", [=](CommitDatabasing& s) { return KorvidTest::textOf(s.createBlobs({blobData})); }},
        {"createBlobs again", [=](CommitDatabasing& s) { return KorvidTest::textOf(s.createBlobs({blobData})); }},
        {"blobDatas", [=](CommitDatabasing& s) {
             std::string text;
             for (const auto& data : s.blobDatas({blobData->blobId()}))
                 text += KorvidTest::textOf(data->blob()) + ",";
             return text;
         }},
        {"deleteCommit", [=](CommitDatabasing& s) {
             s.deleteCommit(id("merged"));
             return labelsOf(s, s.headCommitIds());
         }},
        {"resetCommits", [](CommitDatabasing& s) { return s.resetCommits(), labelsOf(s, s.commitIds()); }},
        {"close", [](CommitDatabasing& s) { return s.close(), KorvidTest::textOf(s.isClosed()); }},
    };
}

std::vector<Row> allRows(std::shared_ptr<CommitRun> run) {
    auto rows = KorvidTest::sharedStorageRows<CommitDatabasing>(std::make_shared<UUId>());
    for (auto& row : commitRows(run))
        rows.push_back(std::move(row));
    return rows;
}

std::shared_ptr<CommitRun> runOver(std::shared_ptr<CommitDatabasing> storage) {
    auto run = std::make_shared<CommitRun>();
    run->storage = storage;
    run->fixture = std::make_unique<KorvidTest::CommitFixture>(CommitDatabase::make(storage));
    return run;
}

} // namespace

// The remote over either transport, and its side client on its own: each
// carries the whole interface.
TEST(CommitDatabaseRemote, EveryOperationAnswersAsTheLocalDatabase) {
    KorvidTest::TempFolder folder;
    struct Way {
        std::string tag;
        bool onUnixPath;
        std::function<std::shared_ptr<CommitDatabasing>(const std::string& socketPath, const std::string& port)>
            connect;
    };
    const std::vector<Way> ways = {
        {"unix", true, [](const std::string& path, const std::string&) { return CommitDatabaseRemote::connectLocal(path); }},
        {"tcp", false, [](const std::string&, const std::string& port) {
             return CommitDatabaseRemote::connect("127.0.0.1", port);
         }},
        {"side", true, [](const std::string& path, const std::string&) {
             return CommitDatabaseRemoteRPCSideClient::make(RemoteClientSocket::connectLocal(path));
         }},
    };
    for (const Way& way : ways) {
        const std::string& tag = way.tag;
        const bool onUnixPath = way.onUnixPath;
        std::filesystem::create_directories(folder.path() / ("local-" + tag));
        std::filesystem::create_directories(folder.path() / ("served-" + tag));
        const auto localPath = folder.path() / ("local-" + tag) / "notes.kcdb";
        const auto servedPath = folder.path() / ("served-" + tag) / "notes.kcdb";
        CommitDatabase::create(localPath, "notes")->close();
        CommitDatabase::create(servedPath, "notes")->close();
        KorvidTest::TestCommitServer server(servedPath,
                                            onUnixPath ? Socket::createPassiveLocal(folder.file(tag + ".sock"))
                                                       : Socket::createPassiveInet("127.0.0.1", "0"),
                                            onUnixPath);
        auto local = runOver(CommitDatabase::open(localPath, false)->commitDatabasing());
        auto remote = runOver(way.connect(folder.file(tag + ".sock"), onUnixPath ? "" : server.port()));
        const auto expected = KorvidTest::runStorageTable<CommitDatabasing>(*local->storage, allRows(local));
        const auto outcomes = KorvidTest::runStorageTable<CommitDatabasing>(*remote->storage, allRows(remote));
        ASSERT_EQ(expected.size(), outcomes.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(outcomes[i], expected[i]) << tag;
    }
}

// A fresh client's state of a long served history asks for many commits
// per request, and checks each against its id as the local file's does: a
// row whose data was changed under its id is refused the same way.
TEST(CommitDatabaseRemote, AStateOfALongHistoryAsksForManyCommitsPerRequestAndChecksEach) {
    constexpr int kLine = 700;
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "line.kcdb";
    KorvidTest::CommitFixture f(CommitDatabase::create(path, ""));
    f.setText("", "c0", 1, "0");
    for (int i = 1; i < kLine; ++i)
        f.setText("c" + std::to_string(i - 1), "c" + std::to_string(i), static_cast<uint8_t>(1 + i % 8),
                  std::to_string(i));
    const CommitId head = f["c" + std::to_string(kLine - 1)];
    const auto expected = KorvidTest::stateDocuments(f.database, head);
    KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(folder.file("s")), true);
    {
        const auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
        const auto far = CommitDatabase::make(remote);
        const uint64_t before = remote->sideClient()->connection()->calls();
        EXPECT_EQ(KorvidTest::stateDocuments(far, head), expected);
        EXPECT_LT(remote->sideClient()->connection()->calls() - before, static_cast<uint64_t>(kLine / 2));
    }
    const CommitId damaged = f["c100"];
    f.database->close();
    CommitDatabaseSQLite::open(path, false)
        ->sqlite()
        ->exec("UPDATE kr_commit SET data=zeroblob(3) WHERE commit_id='" + damaged.encoded() + "'");
    const Error local = caught([&] { CommitStateBuilder::state(CommitDatabase::open(path, true), head); });
    const Error served = caught([&] {
        CommitStateBuilder::state(CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("s"))), head);
    });
    EXPECT_EQ(local.domain(), "CommitErrors");
    EXPECT_EQ(local.code(), 3);
    EXPECT_NE(local.message().find(damaged.encoded()), std::string::npos) << local.what();
    EXPECT_EQ(served.message(), local.message());
}

TEST(CommitDatabaseRemote, AClosedConnectionIsRefusedBeforeAnythingIsSent) {
    KorvidTest::TempFolder folder;
    CommitDatabase::create(folder.path() / "c.kcdb", "")->close();
    KorvidTest::TestCommitServer server(folder.path() / "c.kcdb", Socket::createPassiveLocal(folder.file("s")), true);
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    EXPECT_FALSE(remote->isClosed());
    EXPECT_GE(remote->ping(), 0.0);
    remote->close();
    remote->close();
    EXPECT_TRUE(remote->isClosed());
    EXPECT_TRUE(remote->sideClient()->isClosed());
    for (const auto& refused : std::vector<std::function<void()>>{
             [&] { remote->uuid(); }, [&] { remote->dataVersion(); }, [&] { remote->syncData({}); },
             [&] { remote->ping(); }, [&] { remote->uploadSpeed(1); }, [&] { remote->downloadSpeed(1); },
             [&] { remote->sideClient()->ping(); }})
        expectError(caught(refused), kClient, "CommitDatabasingErrors", 0, "The connection to the server is closed.");
    for (const auto& transport : std::vector<std::function<void()>>{
             [&] { remote->beginTransaction(TransactionMode::Deferred); }, [&] { remote->commit(); },
             [&] { remote->rollback(); }, [&] { remote->inTransaction(); }})
        EXPECT_EQ(caught(transport).component(), "Korvid.Socket");
}

TEST(CommitDatabaseRemote, TheFacadeConnectsAndMeasuresTheLink) {
    KorvidTest::TempFolder folder;
    KorvidTest::CommitFixture served(CommitDatabase::create(folder.path() / "c.kcdb", ""));
    served.setText("", "root", 1, "served");
    served.database->close();
    KorvidTest::TestCommitServer server(folder.path() / "c.kcdb", Socket::createPassiveInet("127.0.0.1", "0"), false);
    auto database = CommitDatabase::connect("127.0.0.1", server.port());
    KorvidTest::CommitFixture f(database);
    const CommitId made = f.setText("", "second", 2, "remote");
    EXPECT_TRUE(database->commitDatabasing()->commitExists(made));
    const auto remote = std::dynamic_pointer_cast<CommitDatabaseRemote>(database->commitDatabasing());
    ASSERT_TRUE(remote);
    EXPECT_GT(remote->uploadSpeed(1), 0.0);
    EXPECT_GT(remote->downloadSpeed(1), 0.0);
    const Error nothing = caught([&] { CommitDatabase::connect("127.0.0.1", KorvidTest::freeLoopbackPort()); });
    EXPECT_EQ(nothing.component(), "Korvid.Socket");
}

namespace {

// A peer that answers every request with the next packet of its script,
// each encoded before it serves, so that it holds the bytes alone.
class ScriptedServer {
public:
    ScriptedServer(const std::string& path, std::deque<std::shared_ptr<RPCPacket>> replies)
        : _replies(encoded(std::move(replies))),
          _server(Socket::createPassiveLocal(path), true, &RPCProtocol::makeRemoteCommitDatabasing,
                  [this](RPCConnection& connection) {
                      while (_server.nextRequest(connection) && !_replies.empty()) {
                          uint64_t size = 0;
                          connection.receivePacket("Korvid.ScriptedServer", size);
                          connection.sendMessage(_replies.front());
                          _replies.pop_front();
                      }
                  }) {}

private:
    static std::deque<Blob> encoded(std::deque<std::shared_ptr<RPCPacket>> replies) {
        const auto codec = StreamTokenBinaryCodec::instance();
        std::deque<Blob> messages;
        for (auto& reply : replies) {
            messages.push_back(encodePacketMessage(codec->createEncoder(), codec, *reply));
            reply.reset();
        }
        return messages;
    }

    std::deque<Blob> _replies;
    KorvidTest::TestRPCServer _server;
};

} // namespace

TEST(CommitDatabaseRemote, RepliesAreCheckedBeforeTheyAreUsed) {
    KorvidTest::TempFolder folder;
    const Error notFound = Error::make("Korvid.Far", "ContainerErrors", -1, "not found");
    ScriptedServer server(folder.file("s"), {RPCPacketReturnVoid::make(), RPCPacketThrowError::make(notFound),
                                             RPCPacketReturnBlob::make(Blob(8, 1)), RPCPacketReturnBlob::make(Blob(10, 2)),
                                             RPCPacketReturnBlob::make(Blob(3, 3)), RPCPacketReturnBlob::make(Blob()),
                                             RPCPacketReturnBlob::make(Blob(2, 4)), RPCPacketReturnBlob::make(Blob(4, 5)),
                                             RPCPacketReturnOptionalCommitId::make(std::nullopt)});
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    const CommitId someCommit(KorvidTest::sequence20(1));
    expectError(caught([&] { remote->commitExists(someCommit); }), "Korvid.RPCSideClientCall", "RPCProtocolErrors", 10,
                "Expected return packet ReturnBool, got packet ReturnVoid.");
    const Error passed = caught([&] { remote->uuid(); });
    expectError(passed, "Korvid.Far", "ContainerErrors", -1, "not found");
    EXPECT_EQ(passed.hostname(), notFound.hostname());

    Blob buffer(10, 0);
    expectError(caught([&] { remote->blobRead(-4, buffer.data(), 10); }), kClient, "SQLiteErrors", 40,
                "Blob size mismatch for rowId -4 required 10, got 8 [blobRead].");
    EXPECT_EQ(buffer, Blob(10, 0));
    remote->blobRead(7, buffer.data(), 10);
    EXPECT_EQ(buffer, Blob(10, 2));
    const BlobId blobId(KorvidTest::sequence20(2));
    expectError(caught([&] { remote->readBlob(blobId, buffer.data(), 4, 0); }), kClient, "SQLiteTableBlobErrors", 10,
                "Blob size mismatch for " + blobId.encoded() + " required 4, got 3 [readBlob].");
    remote->readBlob(blobId, nullptr, 0, 0);
    // Into a buffer of its own: the reply's bytes, checked alike.
    expectError(caught([&] { remote->readBlobBytes(blobId, 4, 0); }), kClient, "SQLiteTableBlobErrors", 10,
                "Blob size mismatch for " + blobId.encoded() + " required 4, got 2 [readBlob].");
    EXPECT_EQ(remote->readBlobBytes(blobId, 4, 0), Blob(4, 5));
    EXPECT_FALSE(remote->firstCommitId());
}

// A hostile server answers commitIds with a valid set of distinct ids that
// would build eight times the memory a reply may (the limit lowered for the
// test): the client refuses it before it has built more than the limit, its
// memory grows by the message and that limit and no more, and the
// connection serves the next call. A set that fits is taken whole.
TEST(CommitDatabaseRemote, ASetReplyThatWouldBuildPastTheMemoryLimitIsRefused) {
    const uint64_t limit = uint64_t(8) << 20;
    const KorvidTest::MemoryLimitScope lowered(limit);
    const auto distinct = [](uint64_t count) {
        std::set<CommitId> ids;
        for (uint64_t i = 0; i < count; ++i) {
            CommitId::Bytes bytes{};
            // Big-endian, so that each id goes after the last.
            for (int b = 0; b < 8; ++b)
                bytes[b] = uint8_t(i >> (56 - 8 * b));
            ids.insert(ids.end(), CommitId(bytes));
        }
        return ids;
    };
    const uint64_t fits = limit / StreamReadingHelper::nodeBytes<CommitId>;
    const uint64_t past = 8 * fits;
    const UUId uuid = UUId::parse("00000000-0000-4000-8000-00000000000a");
    KorvidTest::TempFolder folder;
    ScriptedServer server(folder.file("s"), {RPCPacketReturnSetOfCommitId::make(distinct(past)),
                                             RPCPacketReturnUUId::make(uuid),
                                             RPCPacketReturnSetOfCommitId::make(distinct(fits))});
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    // The body: the count, then each id after its token.
    const uint64_t body = 9 + 21 * past;
    // The ids the script was made of go back to the system, so that the
    // client cannot build its set in their room unseen.
    ::malloc_trim(0);
    const int64_t grown = KorvidTest::peakGrowth([&] {
        expectError(caught([&] { remote->commitIds(); }), "Korvid.StreamReadingHelper", "GeneralErrors", 0,
                    "the memory a decode of " + std::to_string(body) + " bytes builds exceeds its limit of " +
                        std::to_string(limit) + " bytes [readSetOfCommitId].");
    });
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(grown, int64_t(body + 2 * limit));
#else
    (void)grown;
#endif
    EXPECT_FALSE(remote->isClosed());
    EXPECT_EQ(remote->uuid(), uuid);
    EXPECT_EQ(remote->commitIds(), distinct(fits));
}

// A hostile server answers commitDatas with a valid vector of a million
// absent commit datas, 2 bytes each, where each element makes an object of
// the binding's share too (as the Python module's would): what it would
// build passes 16 times its bytes, so the client refuses it before it makes
// the vector, its memory grows by little more than the message, and the
// connection serves the next call. An honest reply about as large, of commit
// datas that are there, is taken whole.
TEST(CommitDatabaseRemote, AReplyOfAbsentCommitDatasBuildsNoMoreThanSixteenTimesItsSize) {
    const uint64_t share = 72;
    const KorvidTest::HookScope<&DecodeBudget::setElementShare> bindingShare(share);
    const uint64_t absent = uint64_t(1) << 20;
    std::vector<std::shared_ptr<CommitData>> present;
    for (uint64_t i = 0; i < absent / 64; ++i) {
        CommitId::Bytes bytes{};
        for (int b = 0; b < 8; ++b)
            bytes[b] = uint8_t(i >> (56 - 8 * b));
        present.push_back(CommitData::make(CommitHeader::make(CommitId(bytes), CommitId::Invalid(), "label",
                                                              CommitType(0), CommitId::Invalid(), 1.5),
                                           Blob(32, 7)));
    }
    const UUId uuid = UUId::parse("00000000-0000-4000-8000-00000000000b");
    KorvidTest::TempFolder folder;
    ScriptedServer server(folder.file("s"),
                          {RPCPacketReturnVectorOfCommitData::make(std::vector<std::shared_ptr<CommitData>>(absent)),
                           RPCPacketReturnUUId::make(uuid), RPCPacketReturnVectorOfCommitData::make(
                                                                std::vector<std::shared_ptr<CommitData>>(present))});
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    // The body: the count, then each entry's absence, a bool after its token.
    const uint64_t body = 9 + 2 * absent;
    const uint64_t limit = DecodeBudget::builtPerByte * body;
    ::malloc_trim(0);
    const int64_t grown = KorvidTest::peakGrowth([&] {
        expectError(caught([&] { remote->commitDataAll(); }), "Korvid.StreamReadingHelper", "GeneralErrors", 0,
                    "the memory a decode of " + std::to_string(body) + " bytes builds exceeds its limit of " +
                        std::to_string(limit) + " bytes [readVectorOfCommitData].");
    });
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(grown, int64_t(2 * body + (8 << 20)));
#else
    (void)grown;
#endif
    EXPECT_FALSE(remote->isClosed());
    EXPECT_EQ(remote->uuid(), uuid);
    const auto taken = remote->commitDataAll();
    ASSERT_EQ(taken.size(), present.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i]->header()->commitId(), present[i]->header()->commitId());
        EXPECT_EQ(taken[i]->data(), present[i]->data());
    }
}

namespace {

// A peer that answers the first request with the bytes it is given: a
// length prefix, then as much of a body as it likes, then its close.
class AnnouncingServer {
public:
    AnnouncingServer(const std::string& path, Blob answer)
        : _answer(std::move(answer)),
          _server(Socket::createPassiveLocal(path), true, &RPCProtocol::makeRemoteCommitDatabasing,
                  [this](RPCConnection& connection) {
                      if (!_server.nextRequest(connection))
                          return;
                      uint64_t size = 0;
                      connection.receivePacket("Korvid.AnnouncingServer", size);
                      connection.socket()->send(_answer.data(), _answer.size());
                  }) {}

private:
    Blob _answer;
    KorvidTest::TestRPCServer _server;
};

Blob announcing(uint64_t length, uint64_t bodyBytes) {
    Blob bytes(8 + bodyBytes, 0);
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(length >> (56 - 8 * i));
    return bytes;
}

} // namespace

// A hostile server announces a reply longer than the bytes asked for could
// take, and sends 64 MiB of it: the client refuses it from its length prefix,
// before it takes room for the body, and closes the connection so that no
// later call reads the rest as its reply.
TEST(CommitDatabaseRemote, AReplyAnnouncingMoreThanWasAskedIsRefusedBeforeRoomIsTaken) {
    const uint64_t sent = uint64_t(64) << 20;
    const uint64_t fourMiB = uint64_t(4) << 20;
    const BlobId blobId(KorvidTest::sequence20(2));
    Blob buffer(fourMiB, 0);
    struct Case {
        std::string name;
        uint64_t announced;
        std::function<void(CommitDatabaseRemote&)> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"readBlob of 100 bytes", 2147483647, [&](auto& remote) { remote.readBlob(blobId, buffer.data(), 100, 0); },
         "the reply announces 2147483647 bytes, more than the 1048576 its request allows [advance]."},
        {"blobRead of 100 bytes", 2147483647, [&](auto& remote) { remote.blobRead(3, buffer.data(), 100); },
         "the reply announces 2147483647 bytes, more than the 1048576 its request allows [advance]."},
        {"readBlob of 4 MiB, one byte above its largest reply", fourMiB + 38,
         [&](auto& remote) { remote.readBlob(blobId, buffer.data(), fourMiB, 0); },
         "the reply announces 4194342 bytes, more than the 4194341 its request allows [advance]."},
        {"the download test of 1 MB", 2147483647, [&](auto& remote) { remote.downloadSpeed(1); },
         "the reply announces 2147483647 bytes, more than the 1048576 its request allows [advance]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KorvidTest::TempFolder folder;
        AnnouncingServer server(folder.file("s"), announcing(c.announced, std::min(sent, c.announced)));
        auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
        const int64_t grown = KorvidTest::peakGrowth([&] {
            expectError(caught([&] { c.call(*remote); }), "Korvid.RPCMessageReader", "RPCMessageErrors", 2,
                        c.message);
        });
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(grown, int64_t(16) << 20);
#else
        (void)grown;
#endif
        EXPECT_TRUE(remote->isClosed());
        expectError(caught([&] { remote->uuid(); }), kClient, "CommitDatabasingErrors", 0,
                    "The connection to the server is closed.");
    }
}

// The largest reply a read can bring is taken whole.
TEST(CommitDatabaseRemote, AReplyAsLargeAsTheBytesAskedForIsTaken) {
    KorvidTest::TempFolder folder;
    const uint64_t size = uint64_t(4) << 20;
    ScriptedServer server(folder.file("s"), {RPCPacketReturnBlob::make(Blob(size, 9))});
    auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    Blob buffer(size, 0);
    remote->readBlob(BlobId(KorvidTest::sequence20(2)), buffer.data(), size, 0);
    EXPECT_EQ(buffer, Blob(size, 9));
}

namespace {

// A peer that shuts its end of each connection down: at once, before
// reading a request, or after the request and `sent` bytes of a reply's
// length. The accept loop closes the socket after the session, under its
// lock, so that its stop never meets a descriptor closed beside it.
class ClosingServer {
public:
    ClosingServer(std::shared_ptr<Socket> listening, bool local, bool readsRequest, uint64_t sent)
        : _server(std::move(listening), local, &RPCProtocol::makeRemoteCommitDatabasing,
                  [this, readsRequest, sent](RPCConnection& connection) {
                      if (readsRequest && _server.nextRequest(connection)) {
                          const Blob length = announcing(34, 0);
                          if (sent > 0)
                              connection.socket()->send(length.data(), sent);
                      }
                      ::shutdown(connection.socket()->descriptor(), SHUT_RDWR);
                      _closed.set_value();
                  }) {}

    const KorvidTest::TestRPCServer& server() const { return _server; }
    // Waits (10 s at most) until the peer has shut the connection down.
    bool closed() { return _closed.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
    std::promise<void> _closed;
    KorvidTest::TestRPCServer _server;
};

} // namespace

// A server that closes before the whole length of its reply came, after
// none to seven of its bytes, over TCP and a UNIX path: the first call ends
// in the stream's premature end, not in a token decoded from bytes that
// never came as a payload. A server gone before the request was read ends
// the call too: over TCP the request goes out and the reply meets the
// stream's end; over a UNIX path the request's send fails.
TEST(CommitDatabaseRemote, AServerThatClosesBeforeItsReplyEndsTheCallAtTheStreamsEnd) {
    struct Case {
        bool readsRequest;
        uint64_t sent;
    };
    std::vector<Case> cases{{false, 0}};
    for (uint64_t sent = 0; sent < 8; ++sent)
        cases.push_back({true, sent});
    for (const bool local : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(local ? "UNIX" : "TCP") + (c.readsRequest ? ", after the request and " : ", at once") +
                         (c.readsRequest ? std::to_string(c.sent) + " bytes of a length" : ""));
            KorvidTest::TempFolder folder;
            ClosingServer peer(local ? Socket::createPassiveLocal(folder.file("s"))
                                     : Socket::createPassiveInet("127.0.0.1", "0"),
                               local, c.readsRequest, c.sent);
            auto remote = local ? CommitDatabaseRemote::connectLocal(folder.file("s"))
                                : CommitDatabaseRemote::connect("127.0.0.1", peer.server().port());
            if (!c.readsRequest) {
                ASSERT_TRUE(peer.closed());
            }
            const Error e = caught([&] { remote->uuid(); });
            if (local && !c.readsRequest) {
                EXPECT_NE(e.message().find("send failed with error Broken pipe"), std::string::npos) << e.what();
            } else {
                EXPECT_EQ(e.domain(), "StreamErrors") << e.what();
                EXPECT_EQ(e.code(), 2) << e.what();
                EXPECT_EQ(e.message(), "Prematurely reached the end of the stream [readUUId].");
            }
        }
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// A served file's heads follow the commits its clients store through the
// server without reading every commit's links again: the client's own
// commit answers in a request's time, against the first call's read of a
// long history, and another client's is followed too.
TEST(CommitDatabaseRemote, ServedHeadsFollowTheClientsCommits) {
    using Clock = std::chrono::steady_clock;
    constexpr int kLine = 20000;
    const KorvidTest::TempFolder folder;
    const auto path = folder.path() / "heads.kcdb";
    CommitId head = CommitId::Invalid();
    {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        const auto codec = Codec::check(storage->codecName());
        const Blob empty = ValueOpcodeEncoder::encode({}, codec);
        storage->beginTransaction(TransactionMode::Immediate);
        for (int i = 0; i < kLine; ++i) {
            Blob data = empty;
            data.push_back(static_cast<uint8_t>(i));
            data.push_back(static_cast<uint8_t>(i >> 8));
            const auto record =
                KorvidTest::commitRecord(codec, head, "c", CommitType::Mutations, CommitId::Invalid(), 1.0, data);
            ASSERT_TRUE(storage->createCommitData(record));
            head = record->header()->commitId();
        }
        storage->commit();
    }
    KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(folder.file("s")), true);
    const auto ours = CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("s")));
    const auto theirs = CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("s")));
    double took = 0;
    const auto heads = [&] {
        const auto start = Clock::now();
        auto ids = ours->headCommitIds();
        took = std::chrono::duration<double>(Clock::now() - start).count();
        return ids;
    };
    EXPECT_EQ(heads(), std::set<CommitId>{head});
    const double first = took;
    double own = 1e9;
    for (int round = 0; round < 5; ++round) {
        head = ours->disableCommit("ours", head, head);
        EXPECT_EQ(heads(), std::set<CommitId>{head});
        own = std::min(own, took);
        head = theirs->disableCommit("theirs", head, head);
        EXPECT_EQ(heads(), std::set<CommitId>{head});
    }
    std::printf("served heads after our commit %.3f ms against %.1f ms first (%.3fx)\n", own * 1e3, first * 1e3,
                own / first);
    EXPECT_LT(own, 0.25 * first) << own * 1e3 << " ms against " << first * 1e3 << " ms";
}

} // namespace KORVID_UNITY_ID
