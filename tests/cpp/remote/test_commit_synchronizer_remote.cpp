#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Database.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_Socket.h"
#include "Korvid_ValueBlobId.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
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
