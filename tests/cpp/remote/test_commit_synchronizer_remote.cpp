#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Database.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_Socket.h"
#include "Korvid_ValueBlobId.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;

namespace {

// A new blob of `size` bytes that differ from blob to blob by `n`.
BlobId pictureOf(CommitFixture& f, uint8_t n, uint64_t size) {
    Blob bytes(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + n);
    return f.database->createBlob(BlobLayout(), bytes);
}

// A commit on `parent` whose notes n, n + 1, ... show a new blob each, of
// the sizes given; the blobs' ids.
std::set<BlobId> pictured(CommitFixture& f, const std::string& parent, const std::string& label, uint8_t n,
                          const std::vector<uint64_t>& sizes) {
    std::set<BlobId> blobIds;
    f.mutate(parent, label, [&](CommitMutableState& s) {
        for (const uint64_t size : sizes) {
            const BlobId blobId = pictureOf(f, n, size);
            blobIds.insert(blobId);
            auto document = f.note(label);
            document->set("picture", ValueBlobId::make(blobId));
            s.set(f.notes, f.key(n++), document);
        }
    });
    return blobIds;
}

void pictured(CommitFixture& f, const std::string& parent, const std::string& label, uint8_t n, uint64_t size) {
    pictured(f, parent, label, n, std::vector<uint64_t>{size});
}

// How a run ended, as one text: "done", a korvid error's parts, or what
// else it threw.
std::string outcomeOf(const std::function<void()>& run) {
    try {
        run();
        return "done";
    } catch (const Error& e) {
        return e.component() + " " + e.domain() + " " + std::to_string(e.code()) + " " + e.message();
    } catch (const std::exception& e) {
        return std::string("not a korvid error: ") + e.what();
    }
}

} // namespace

// A local database and one served on a UNIX path: one synchronisation
// copies both ways, blobs in packs and in pieces over the wire; a second
// moves nothing; both sides then build the same state at every commit.
TEST(CommitSynchronizerRemote, LocalAndServed) {
    KorvidTest::TempFolder folder;
    const auto servedPath = folder.path() / "served.kcdb";
    {
        CommitFixture served(CommitDatabase::create(servedPath, ""));
        pictured(served, "", "s1", 1, 30);
        served.setText("s1", "s2", 2, "served");
        served.database->close();
    }
    CommitFixture local;
    local.setText("", "l1", 3, "local");
    pictured(local, "l1", "l2", 4, 250);
    pictured(local, "l2", "l3", 5, 10);
    pictured(local, "l2", "l4", 6, 20);
    local.merge("l3", "l5", "l4");

    KorvidTest::TestCommitServer server(servedPath, Socket::createPassiveLocal(folder.file("s")), true);
    const auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    const auto sync = CommitSynchronizer::make(local.database->commitDatabasing(), remote,
                                               CommitSynchronizer::Mode::Sync, 100);
    const auto logger = LoggerReport::make(0);
    const CommitSynchronizerInfo info = sync->sync(logger);
    EXPECT_EQ(info.fetch.commits, 5u);
    EXPECT_EQ(info.fetch.blobs, 3u);
    EXPECT_EQ(info.fetch.blobBytes, 280u);
    EXPECT_EQ(info.push.commits, 2u);
    EXPECT_EQ(info.push.blobs, 1u);
    EXPECT_EQ(info.push.blobBytes, 30u);
    const auto messages = logger->messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("write  blob") != std::string::npos; }),
              6); // 100 + 100 + 50, then the 10, the 20 and the 30, each alone
    EXPECT_EQ(sync->sync(logger).needTransmit, false);

    const auto far = CommitDatabase::make(remote);
    const std::set<CommitId> ids = local.database->commitIds();
    EXPECT_EQ(far->commitIds(), ids);
    EXPECT_EQ(ids.size(), 7u);
    for (const CommitId& commitId : ids) {
        SCOPED_TRACE(commitId.encoded());
        EXPECT_EQ(KorvidTest::stateDocuments(local.database, commitId), KorvidTest::stateDocuments(far, commitId));
    }
    EXPECT_TRUE(remote->unknownBlobIds(local.database->blobIds()).empty());
    EXPECT_TRUE(local.database->commitDatabasing()->unknownBlobIds(far->blobIds()).empty());
    remote->close();
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

// A served source of three commits ("three" with blobs of 10, 20 and 30
// bytes, which go in one pack at a pack size of 100; "large" with one of
// 250, sent alone in pieces, and one of 60, alone in a pack of its own;
// "text" with none) and a blob of 40 bytes no commit uses.
struct ServedSource {
    KorvidTest::TempFolder folder;
    std::map<std::string, std::set<BlobId>> blobsOf;
    std::vector<std::string> labels{"three", "large", "text"};
    std::map<std::string, CommitId> ids;
    std::map<uint64_t, BlobId> bySize;
    BlobId orphan;
    std::unique_ptr<KorvidTest::TestCommitServer> server;

    ServedSource() {
        CommitFixture source(CommitDatabase::create(folder / "source.kcdb", ""));
        blobsOf["three"] = pictured(source, "", "three", 1, {10, 20, 30});
        blobsOf["large"] = pictured(source, "three", "large", 4, {250, 60});
        source.setText("large", "text", 6, "no blob");
        orphan = pictureOf(source, 7, 40);
        for (const std::string& label : labels)
            ids[label] = source[label];
        for (const auto& [label, blobIds] : blobsOf)
            for (const BlobId& blobId : blobIds)
                bySize[source.database->blobInfo(blobId)->size()] = blobId;
        source.database->close();
        server = std::make_unique<KorvidTest::TestCommitServer>(
            folder / "source.kcdb", Socket::createPassiveLocal(folder.file("s")), true);
    }

    std::shared_ptr<CommitDatabasing> connect() const { return CommitDatabaseRemote::connectLocal(folder.file("s")); }

    // Every commit the target holds has each blob it refers to frozen there,
    // and every frozen blob there hashes to its id under its layout; the
    // blob no commit uses is never there.
    void expectSound(const std::shared_ptr<CommitDatabase>& target) const {
        const auto storage = target->commitDatabasing();
        for (const auto& [label, commitId] : ids)
            if (storage->commitExists(commitId)) {
                const auto needed = blobsOf.count(label) != 0 ? blobsOf.at(label) : std::set<BlobId>{};
                EXPECT_TRUE(storage->unknownBlobIds(needed).empty()) << label;
            }
        for (const BlobId& blobId : storage->blobIds()) {
            const auto bytes = storage->blob(blobId);
            ASSERT_TRUE(bytes) << blobId.encoded();
            EXPECT_EQ(BlobId(storage->blobInfo(blobId)->blobLayout(), *bytes), blobId) << blobId.encoded();
        }
        EXPECT_FALSE(storage->blobInfo(orphan));
    }

    std::string notDelivered(const BlobId& blobId, const std::string& label) const {
        return "Korvid.CommitSynchronizer CommitSynchronizerErrors 2 the sending side did not deliver blob " +
               blobId.encoded() + " whole under its id, and commit " + ids.at(label).encoded() +
               " refers to it [sync].";
    }
};

using Infos = std::vector<std::shared_ptr<BlobInfo>>;
using Datas = std::vector<std::shared_ptr<BlobData>>;

} // namespace

// A source in front of a real server that answers the blob requests
// otherwise than its database: the fetch stores only the blobs it asked
// for, each under the id its bytes hash to, and a commit only once all its
// blobs are there, else fails naming the blob and the commit; whatever it
// left, an honest fetch then completes the target, which flattens and
// converts.
TEST(CommitSynchronizerRemote, AHostileSourceLeavesNoCommitWithoutItsBlobs) {
    const ServedSource source;
    const BlobId b10 = source.bySize.at(10), b20 = source.bySize.at(20), b60 = source.bySize.at(60),
                 b250 = source.bySize.at(250);
    const BlobId smallest = *source.blobsOf.at("three").begin();
    const BlobId orphan = source.orphan;
    const auto without = [](const BlobId& blobId) {
        return [blobId](auto answer) {
            answer.erase(std::remove_if(answer.begin(), answer.end(),
                                        [&](const auto& entry) { return entry->blobId() == blobId; }),
                         answer.end());
            return answer;
        };
    };
    // One pack entry's bytes as `change` leaves them.
    const auto changed = [](const BlobId& blobId, const std::function<void(Blob&)>& change) {
        return [blobId, change](Datas datas) {
            for (auto& data : datas)
                if (data->blobId() == blobId) {
                    Blob bytes = data->blob();
                    change(bytes);
                    data = BlobData::make(blobId, data->blobLayout(), std::move(bytes));
                }
            return datas;
        };
    };
    // An entry for the blob no commit uses, with bytes that are not its.
    const auto addOrphan = [&](KorvidTest::ForwardingCommitDatabasing& s) {
        s.blobDatasShown = [&](Datas datas) {
            datas.push_back(BlobData::make(orphan, BlobLayout(), Blob(40, 0xee)));
            return datas;
        };
    };
    // The first byte of the piece of a blob read at `offset`, flipped.
    const auto flipping = [](const BlobId& blobId, uint64_t offset) {
        return [blobId, offset](KorvidTest::ForwardingCommitDatabasing& s) {
            s.readBlobShown = [blobId, offset](const BlobId& read, uint8_t* buffer, uint64_t, uint64_t at) {
                if (read == blobId && at == offset)
                    buffer[0] ^= 1;
            };
        };
    };
    // The info of a blob as `claim` makes it.
    const auto claiming = [](const BlobId& blobId,
                             const std::function<std::shared_ptr<BlobInfo>(const BlobInfo&)>& claim) {
        return [blobId, claim](KorvidTest::ForwardingCommitDatabasing& s) {
            s.blobInfosShown = [blobId, claim](Infos infos) {
                for (auto& info : infos)
                    if (info->blobId() == blobId)
                        info = claim(*info);
                return infos;
            };
        };
    };
    const auto orphanInfo = source.connect()->blobInfos({orphan});
    ASSERT_EQ(orphanInfo.size(), 1u);
    const struct {
        std::string name;
        bool orphanReserved; // on the target before the fetch, as a stopped copy leaves it
        std::function<void(KorvidTest::ForwardingCommitDatabasing&)> tamper;
        std::string failsAt;  // the commit the fetch is refused at, "" when it is done
        uint64_t refusedSize; // for want of the blob of this size (0: of them all)
    } cases[] = {
        {"blobDatas leaves one out", false, [&](auto& s) { s.blobDatasShown = without(b20); }, "three", 20},
        {"blobDatas answers nothing", false, [](auto& s) { s.blobDatasShown = [](Datas) { return Datas{}; }; },
         "three", 0},
        {"blobDatas adds one not asked for", false, addOrphan, "", 0},
        {"blobDatas adds one not asked for that the target holds reserved", true, addOrphan, "", 0},
        {"blobDatas changes a byte", false,
         [&](auto& s) { s.blobDatasShown = changed(b20, [](Blob& bytes) { bytes[3] ^= 1; }); }, "three", 20},
        {"blobDatas cuts one short", false,
         [&](auto& s) { s.blobDatasShown = changed(b10, [](Blob& bytes) { bytes.pop_back(); }); }, "three", 10},
        {"blobInfos leaves one out", false, [&](auto& s) { s.blobInfosShown = without(b20); }, "three", 20},
        {"blobInfos answers nothing", false, [](auto& s) { s.blobInfosShown = [](Infos) { return Infos{}; }; },
         "three", 0},
        {"blobInfos adds one not asked for", false,
         [&](auto& s) {
             s.blobInfosShown = [&](Infos infos) {
                 infos.push_back(orphanInfo.front());
                 return infos;
             };
         },
         "", 0},
        {"readBlob changes a byte of a blob sent whole", false, flipping(b60, 0), "large", 60},
        {"readBlob changes a byte of the last piece", false, flipping(b250, 200), "large", 250},
        {"blobInfos claims a smaller size for a blob sent in pieces", false,
         claiming(b250,
                  [](const BlobInfo& i) {
                      return BlobInfo::make(i.blobId(), i.blobLayout(), 150, i.chunked(), i.rowId());
                  }),
         "large", 250},
        {"blobInfos claims another layout for a blob sent in pieces", false,
         claiming(b250,
                  [](const BlobInfo& i) {
                      return BlobInfo::make(i.blobId(), BlobLayout(BlobLayout::DataType::Short, 1), i.size(),
                                            i.chunked(), i.rowId());
                  }),
         "large", 250},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = CommitDatabase::create(source.folder / ("target" + std::to_string(++run) + ".kcdb"), "");
        if (c.orphanReserved) {
            ASSERT_TRUE(target->commitDatabasing()->createZeroBlob(orphan, BlobLayout(), 40));
        }
        const auto remote = source.connect();
        const auto hostile = std::make_shared<KorvidTest::ForwardingCommitDatabasing>(remote);
        c.tamper(*hostile);
        const std::string outcome = outcomeOf([&] {
            CommitSynchronizer::make(hostile, target->commitDatabasing(), CommitSynchronizer::Mode::Fetch, 100)
                ->sync(nullptr);
        });
        std::set<CommitId> stored;
        if (c.failsAt.empty()) {
            EXPECT_EQ(outcome, "done");
            for (const auto& [label, commitId] : source.ids)
                stored.insert(commitId);
        } else {
            // With none of a commit's blobs, the error names the first.
            const BlobId refused = c.refusedSize == 0 ? smallest : source.bySize.at(c.refusedSize);
            EXPECT_EQ(outcome, source.notDelivered(refused, c.failsAt));
            for (const std::string& label : source.labels) {
                if (label == c.failsAt)
                    break;
                stored.insert(source.ids.at(label));
            }
        }
        EXPECT_EQ(target->commitIds(), stored);
        source.expectSound(target);

        // An honest fetch completes the target, and the next one finds
        // nothing to move.
        const auto honest = [&] {
            return CommitSynchronizer::make(remote, target->commitDatabasing(), CommitSynchronizer::Mode::Fetch, 100)
                ->sync(nullptr);
        };
        EXPECT_EQ(outcomeOf([&] { honest(); }), "done");
        source.expectSound(target);
        EXPECT_EQ(target->commitIds(), remote->commitIds());
        EXPECT_EQ(outcomeOf([&] { EXPECT_EQ(honest().fetch.commits, 0u); }), "done");
        const auto served = CommitDatabase::make(remote);
        const CommitId head = source.ids.at("text");
        // (documents, blobs) of the head, flattened and converted.
        std::pair<uint64_t, uint64_t> flattened, converted;
        EXPECT_EQ(outcomeOf([&] {
                      for (const auto& [label, commitId] : source.ids)
                          EXPECT_EQ(KorvidTest::stateDocuments(target, commitId),
                                    KorvidTest::stateDocuments(served, commitId))
                              << label;
                      flattened = CommitDatabaseFlattener::make()->flatten(target, head,
                                                                           CommitDatabase::createInMemory(), "flat",
                                                                           nullptr);
                      converted = CommitDatabaseToDatabaseConverter::make()->convert(
                          target, head, Database::createInMemory(), nullptr);
                  }),
                  "done");
        EXPECT_EQ(flattened, std::make_pair(uint64_t(6), uint64_t(5)));
        EXPECT_EQ(converted, std::make_pair(uint64_t(6), uint64_t(5)));
        remote->close();
        target->close();
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;
// A blob of 1 MiB copied alone in pieces of 256 KiB.
constexpr uint64_t kPictureSize = kMiB;
constexpr uint64_t kPiece = kPictureSize / 4;
// What a file holds beside its blobs (definitions, a commit, the tables).
constexpr uint64_t kFileRoom = 256 << 10;

// What a target file holds, as SQLite sees it.
struct Held {
    int64_t unfrozenRows;
    uint64_t fileBytes;
    // The pages in use (the file's pages but its free ones), in bytes.
    uint64_t usedBytes;
};

// As the connection sees it, its own transaction's writes included.
Held heldBy(const std::shared_ptr<SQLite>& sqlite) {
    SQLiteStatement unfrozen(sqlite->handle());
    unfrozen.prepare("SELECT COUNT(*) FROM kr_blob WHERE frozen=0");
    EXPECT_TRUE(unfrozen.step());
    const auto pages = std::stoull(sqlite->getPragma("page_count").at(0));
    const auto free = std::stoull(sqlite->getPragma("freelist_count").at(0));
    return Held{unfrozen.columnInt64(0), std::filesystem::file_size(sqlite->path()),
                (pages - free) * static_cast<uint64_t>(sqlite->pageSize())};
}

// As a connection of its own sees it.
Held heldAt(const std::filesystem::path& path) {
    const auto database = CommitDatabaseSQLite::open(path, true);
    const Held held = heldBy(database->sqlite());
    database->close();
    return held;
}

// What the target holds under the picture's id before the sync, as a copy
// an earlier version stopped, or a source's claim, left it.
enum class Left { nothing, stoppedCopy, otherLayout, otherSize };

// Where the copy writes: a file, the same file served, or a file inside a
// transaction its caller began.
enum class Into { file, served, callersTransaction };

} // namespace

// A source in front of a real server that claims a larger size for a blob
// sent alone (its claimed last byte answered with zeros), hangs up or sends
// a byte flipped: the sync fails or is refused, and the target then holds
// no unfrozen row of the copy's making (one left there before stays as it
// was) and its file has not grown by the claimed size; an honest sync then
// completes it, in a file about the blob's size where it held nothing of
// another shape before, and with pages in use about that size in any case.
TEST(CommitSynchronizerRemote, AFailedOrRefusedCopyLeavesNothingReserved) {
    KorvidTest::TempFolder folder;
    std::set<BlobId> blobIds;
    {
        CommitFixture source(CommitDatabase::create(folder / "source.kcdb", ""));
        blobIds = pictured(source, "", "pictured", 1, std::vector<uint64_t>{kPictureSize});
        source.database->close();
    }
    const BlobId picture = *blobIds.begin();
    KorvidTest::TestCommitServer server(folder / "source.kcdb", Socket::createPassiveLocal(folder.file("s")), true);
    const auto connect = [&] { return CommitDatabaseRemote::connectLocal(folder.file("s")); };
    const CommitId pictured = *connect()->commitIds().begin();
    // A claim of 200 MiB more with the large tests (it writes and gives back 200 MiB).
    const char* large = std::getenv("KORVID_LARGE_TESTS");
    const uint64_t claimedMore = large != nullptr && std::string(large) == "1" ? 200 * kMiB : 16 * kMiB;

    using Forwarding = KorvidTest::ForwardingCommitDatabasing;
    // The picture's info claims `more` bytes more; the read of its claimed
    // last byte is answered with a zero, then, with `hangUp`, the source
    // hangs up.
    const auto claiming = [&](uint64_t more, bool hangUp) {
        return [&picture, more, hangUp](Forwarding& s, const std::shared_ptr<CommitDatabasing>& inner) {
            s.blobInfosShown = [&picture, more](Infos infos) {
                for (auto& info : infos)
                    if (info->blobId() == picture)
                        info = BlobInfo::make(info->blobId(), info->blobLayout(), info->size() + more,
                                              info->chunked(), info->rowId());
                return infos;
            };
            s.readBlobAnswered = [&picture, more, hangUp, inner](const BlobId& read, uint8_t* buffer, uint64_t size,
                                                                uint64_t offset) {
                if (read != picture || offset + size != kPictureSize + more || offset < kPictureSize)
                    return false;
                std::fill(buffer, buffer + size, uint8_t(0));
                if (hangUp)
                    inner->close();
                return true;
            };
        };
    };
    const auto flippingLast = [&](Forwarding& s, const std::shared_ptr<CommitDatabasing>&) {
        s.readBlobShown = [&](const BlobId& read, uint8_t* buffer, uint64_t, uint64_t offset) {
            if (read == picture && offset == kPictureSize - kPiece)
                buffer[0] ^= 1;
        };
    };
    const std::string notDelivered = "Korvid.CommitSynchronizer CommitSynchronizerErrors 2 the sending side did not "
                                     "deliver blob " + picture.encoded() + " whole under its id, and commit " +
                                     pictured.encoded() + " refers to it [sync].";
    const struct {
        std::string name;
        Left left;
        // None: the first sync is the honest one.
        std::function<void(Forwarding&, const std::shared_ptr<CommitDatabasing>&)> tamper;
        std::string outcome; // of the first sync
    } cases[] = {
        {"claims more, answers its last byte with zeros and hangs up", Left::nothing, claiming(claimedMore, true),
         "Korvid.CommitDatabaseRemoteRPCSideClient CommitDatabasingErrors 0 The connection to the server is closed."},
        {"flips a byte of the last piece", Left::nothing, flippingLast, notDelivered},
        {"claims 500 KB more and answers its last byte with zeros", Left::nothing, claiming(500000, false),
         "Korvid.CommitDatabaseRemoteRPCSideServer SQLiteTableBlobErrors 31 invalid size 262144 at offset 1048576 "
         "(offset + size) > 1048576)for blob " + picture.encoded() + " [read]."},
        {"honest, over a reservation a stopped copy left", Left::stoppedCopy, nullptr, "done"},
        {"flips a byte, over a reservation a stopped copy left", Left::stoppedCopy, flippingLast, notDelivered},
        {"honest, over a reservation of another layout", Left::otherLayout, nullptr, "done"},
        {"honest, over a reservation of another size", Left::otherSize, nullptr, "done"},
    };
    int run = 0;
    for (const Into into : {Into::file, Into::served, Into::callersTransaction})
        for (const auto& c : cases) {
            // Inside the caller's transaction, only over nothing.
            if (into == Into::callersTransaction && c.left != Left::nothing)
                continue;
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(into == Into::file ? "into a file" : into == Into::served ? "served" : "in a transaction");
            const auto path = folder / ("target" + std::to_string(++run) + ".kcdb");
            std::shared_ptr<CommitDatabaseSQLite> local = CommitDatabaseSQLite::create(path, "");
            std::unique_ptr<KorvidTest::TestCommitServer> served;
            std::shared_ptr<CommitDatabasing> storage = local;
            if (into == Into::served) {
                local->close();
                local = nullptr;
                served = std::make_unique<KorvidTest::TestCommitServer>(
                    path, Socket::createPassiveLocal(folder.file("t" + std::to_string(run))), true);
                storage = CommitDatabaseRemote::connectLocal(folder.file("t" + std::to_string(run)));
            }
            if (c.left == Left::stoppedCopy) {
                ASSERT_TRUE(storage->createZeroBlob(picture, BlobLayout(), kPictureSize));
                const Blob first = connect()->readBlobBytes(picture, kPiece, 0);
                storage->writeBlob(picture, first.data(), kPiece, 0);
            } else if (c.left == Left::otherLayout) {
                ASSERT_TRUE(
                    storage->createZeroBlob(picture, BlobLayout(BlobLayout::DataType::Short, 1), kPictureSize));
            } else if (c.left == Left::otherSize) {
                ASSERT_TRUE(storage->createZeroBlob(picture, BlobLayout(), kPictureSize + 4 * kMiB));
            }
            const int64_t leftRows = c.left == Left::nothing ? 0 : 1;
            if (into == Into::callersTransaction)
                storage->extendDefinitions(connect()->definitions());
            const Held before = heldAt(path);
            const auto fetchFrom = [&](const std::shared_ptr<CommitDatabasing>& source) {
                return outcomeOf([&] {
                    CommitSynchronizer::make(source, storage, CommitSynchronizer::Mode::Fetch, kPiece)->sync(nullptr);
                });
            };
            if (c.tamper) {
                const auto inner = connect();
                const auto hostile = std::make_shared<Forwarding>(inner);
                c.tamper(*hostile, inner);
                if (into == Into::callersTransaction)
                    storage->beginTransaction(TransactionMode::Deferred);
                EXPECT_EQ(fetchFrom(hostile), c.outcome);
                EXPECT_EQ(storage->commitIds(), std::set<CommitId>{});
                if (into == Into::callersTransaction) {
                    // Still the caller's to end; what the copy wrote is gone
                    // from it already.
                    EXPECT_TRUE(storage->inTransaction());
                    EXPECT_EQ(heldBy(local->sqlite()).unfrozenRows, 0);
                    storage->commit();
                }
                const Held after = heldAt(path);
                EXPECT_EQ(after.unfrozenRows, leftRows);
                // The caller's commit keeps the pages its transaction took, free.
                if (into != Into::callersTransaction) {
                    EXPECT_LE(after.fileBytes, before.fileBytes + kPiece);
                }
                inner->close();
            }
            const auto honest = connect();
            EXPECT_EQ(fetchFrom(honest), "done");
            honest->close();
            EXPECT_EQ(storage->commitIds(), std::set<CommitId>{pictured});
            const auto info = storage->blobInfo(picture);
            ASSERT_TRUE(info);
            const auto bytes = storage->readBlobBytes(picture, kPictureSize, 0);
            EXPECT_EQ(BlobId(info->blobLayout(), bytes), picture);
            storage->close();
            served = nullptr;
            const Held after = heldAt(path);
            EXPECT_EQ(after.unfrozenRows, 0);
            EXPECT_LE(after.usedBytes, kPictureSize + kFileRoom);
            // The pages of rows of another shape stay in the file, free.
            const bool foreign = c.left == Left::otherLayout || c.left == Left::otherSize ||
                                 (into == Into::callersTransaction && c.tamper);
            EXPECT_LE(after.fileBytes, (foreign ? before.fileBytes + claimedMore : 0) + kPictureSize + kFileRoom);
        }
}
} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// A source that sends a blob copied alone a piece at a time, each after a
// pause, while another writer of the target commits now and then: the copy
// keeps no write lock of the target while it waits, so each of the writer's
// commits goes through at once, on a file and on the same file served.
TEST(CommitSynchronizerRemote, ASlowSourceKeepsNoWriterOfTheTargetWaiting) {
    // 64 MiB over 16 s with the large tests, else 4 MiB over 6 s.
    const char* large = std::getenv("KORVID_LARGE_TESTS");
    const bool isLarge = large != nullptr && std::string(large) == "1";
    const uint64_t blobSize = isLarge ? 64 * kMiB : 4 * kMiB;
    const uint64_t piece = isLarge ? blobSize / 16 : blobSize / 8;
    const auto pause = std::chrono::milliseconds(isLarge ? 1000 : 750);

    KorvidTest::TempFolder folder;
    BlobId picture;
    {
        CommitFixture source(CommitDatabase::create(folder / "source.kcdb", ""));
        picture = *pictured(source, "", "pictured", 1, std::vector<uint64_t>{blobSize}).begin();
        source.database->close();
    }
    for (const bool served : {false, true}) {
        SCOPED_TRACE(served ? "served" : "a file");
        const auto path = folder / (served ? "served.kcdb" : "local.kcdb");
        {
            CommitFixture target(CommitDatabase::create(path, ""));
            target.setText("", "w0", 2, "0");
            target.database->close();
        }
        std::unique_ptr<KorvidTest::TestCommitServer> server;
        std::shared_ptr<CommitDatabasing> receiving;
        std::shared_ptr<CommitDatabase> writing;
        if (served) {
            server = std::make_unique<KorvidTest::TestCommitServer>(path, Socket::createPassiveLocal(folder.file("t")),
                                                                    true);
            receiving = CommitDatabaseRemote::connectLocal(folder.file("t"));
            writing = CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("t")));
        } else {
            receiving = CommitDatabaseSQLite::open(path, false);
            writing = CommitDatabase::open(path, false);
        }
        CommitFixture writer(writing);
        writer.named("w0", *writing->commitIds().begin());

        const auto trickling = std::make_shared<KorvidTest::ForwardingCommitDatabasing>(
            CommitDatabaseSQLite::open(folder / "source.kcdb", true));
        trickling->readBlobShown = [&](const BlobId& read, uint8_t*, uint64_t size, uint64_t) {
            if (read == picture && size > 1)
                std::this_thread::sleep_for(pause);
        };
        std::atomic<bool> done{false};
        std::string outcome;
        std::thread sync([&] {
            outcome = outcomeOf([&] {
                CommitSynchronizer::make(trickling, receiving, CommitSynchronizer::Mode::Fetch, piece)->sync(nullptr);
            });
            done = true;
        });
        // Commits until the copy is through (bounded: it lasts seconds).
        double slowest = 0;
        int commits = 0;
        std::string written = "done";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done && std::chrono::steady_clock::now() < end && written == "done") {
            const auto start = std::chrono::steady_clock::now();
            written = outcomeOf([&] {
                writer.setText("w" + std::to_string(commits), "w" + std::to_string(commits + 1), 2,
                               std::to_string(commits + 1));
            });
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            ++commits;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        sync.join();
        RecordProperty(served ? "slowestServedCommitSeconds" : "slowestLocalCommitSeconds", std::to_string(slowest));
        EXPECT_EQ(outcome, "done");
        EXPECT_EQ(written, "done");
        EXPECT_GE(commits, 5);
        // The copy lasts 6 s at least; a commit waits for none of it.
        EXPECT_LT(slowest, 3.0);
        const auto info = receiving->blobInfo(picture);
        ASSERT_TRUE(info);
        EXPECT_EQ(BlobId(info->blobLayout(), receiving->readBlobBytes(picture, blobSize, 0)), picture);
        EXPECT_EQ(writing->commitIds().size(), static_cast<std::size_t>(commits + 2));
        writing->close();
        receiving->close();
    }
}

} // namespace KORVID_UNITY_ID
