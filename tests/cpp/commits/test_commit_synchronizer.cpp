#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_CommitSynchronizerErrors.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_SQLite.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;
using KorvidTest::ForwardingCommitDatabasing;

namespace {

const std::string kComponent = "Korvid.CommitSynchronizer";

// One side of a synchronisation: a commit database in memory (or a file),
// written through the fixture's facade, and handed to the synchronizer
// behind a forwarding layer that counts what the synchronizer does.
struct Side : CommitFixture {
    std::shared_ptr<ForwardingCommitDatabasing> seen =
        std::make_shared<ForwardingCommitDatabasing>(database->commitDatabasing());

    explicit Side(std::shared_ptr<CommitDatabase> db = CommitDatabase::createInMemory()) : CommitFixture(std::move(db)) {}

    // A Mutations commit whose note n shows a blob of `size` bytes of `fill`.
    CommitId pictured(const std::string& parent, const std::string& label, uint8_t n, uint64_t size, uint8_t fill) {
        const BlobId blobId = database->createBlob(BlobLayout(), Blob(size, fill));
        return mutate(parent, label, [&](CommitMutableState& s) {
            auto document = note(label);
            document->set("picture", ValueBlobId::make(blobId));
            s.set(notes, key(n), document);
        });
    }

    // Every document of the state at a commit, as text.
    std::vector<std::string> documents(const CommitId& commitId) const {
        return KorvidTest::stateDocuments(database, commitId);
    }
};

std::shared_ptr<CommitSynchronizer> synchronizer(Side& source, Side& target,
                                                 CommitSynchronizer::Mode mode = CommitSynchronizer::Mode::Sync,
                                                 uint64_t sizeOfPackedBlobs = 25000000) {
    return CommitSynchronizer::make(source.seen, target.seen, mode, sizeOfPackedBlobs);
}

// Blobs of chosen sizes in a side's store, by size (sizes are distinct).
std::map<uint64_t, BlobId> storeBlobs(Side& side, const std::vector<uint64_t>& sizes) {
    std::map<uint64_t, BlobId> ids;
    for (const uint64_t size : sizes) {
        Blob bytes(size);
        for (uint64_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + size);
        ids[size] = side.database->createBlob(BlobLayout(), bytes);
    }
    return ids;
}

std::set<BlobId> idsOf(const std::map<uint64_t, BlobId>& blobs) {
    std::set<BlobId> ids;
    for (const auto& [size, id] : blobs)
        ids.insert(id);
    return ids;
}

} // namespace

TEST(CommitSynchronizer, GroupBlobs) {
    struct Case {
        std::string name;
        std::vector<uint64_t> sizes; // sorted
        uint64_t limit;
        std::vector<std::vector<uint64_t>> packs;
    };
    const std::vector<Case> cases = {
        {"the worked example", {10, 20, 30, 40, 150}, 100, {{10, 20, 30}, {150}, {40}}},
        {"nothing", {}, 100, {}},
        {"a blob of the limit goes alone", {99, 100}, 100, {{100}, {99}}},
        {"a pack closes where the total would reach the limit", {50, 50}, 100, {{50}, {50}}},
        {"empty blobs weigh nothing", {0, 0, 0, 99}, 100, {{0, 0, 0, 99}}},
        {"a limit of one byte", {0, 1, 2}, 1, {{1}, {2}, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<BlobInfo>> infos;
        std::map<BlobId, uint64_t> sizeOf;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const BlobId id(KorvidTest::sequence20(static_cast<uint8_t>(i * 20)));
            infos.push_back(BlobInfo::make(id, BlobLayout(), c.sizes[i], false, 1));
            sizeOf[id] = c.sizes[i];
        }
        std::vector<std::vector<uint64_t>> packs;
        for (const auto& pack : CommitSynchronizer::groupBlobs(infos, c.limit)) {
            std::vector<uint64_t> sizes;
            for (const BlobId& id : pack)
                sizes.push_back(sizeOf.at(id));
            std::sort(sizes.begin(), sizes.end());
            packs.push_back(sizes);
        }
        EXPECT_EQ(packs, c.packs);
    }
}

// The log of one transfer: a pack of the three smallest, then the blobs of
// the limit or more one by one in pieces of the limit, then the last small
// one, alone.
TEST(CommitSynchronizer, TransmitBlobs) {
    Side source, target;
    const auto blobs = storeBlobs(source, {10, 20, 30, 40, 250});
    const auto logger = LoggerReport::make(0);
    CommitSynchronizerInfoTransmit record;
    CommitSynchronizer::transmitBlobs("fetch:", idsOf(blobs), source.seen, target.seen, 100, logger, record);
    const std::string big = blobs.at(250).encoded(), small = blobs.at(40).encoded();
    EXPECT_EQ(logger->messages(), (std::vector<std::string>{
                                       "INF:fetch:create data for a group of 3 blob(s) (size=60).",
                                       "INF:fetch:create blobs (transmitted=3, created=3)",
                                       "INF:fetch:create blob " + big + " (size=250).",
                                       "INF:fetch:write  blob " + big + " (size=100, offset=0).",
                                       "INF:fetch:write  blob " + big + " (size=100, offset=100).",
                                       "INF:fetch:write  blob " + big + " (size=50, offset=200).",
                                       "INF:fetch:freeze blob " + big + ".",
                                       "INF:fetch:create blob " + small + " (size=40).",
                                       "INF:fetch:write  blob " + small + " (size=40, offset=0).",
                                       "INF:fetch:freeze blob " + small + ".",
                                   }));
    EXPECT_EQ(record.blobs, 5u);
    EXPECT_EQ(record.blobBytes, 350u);
    EXPECT_EQ(target.database->blobIds(), idsOf(blobs));
    for (const auto& [size, id] : blobs)
        EXPECT_EQ(target.database->blob(id), source.database->blob(id)) << size;

    // Known blobs are neither asked for nor counted.
    source.seen->calls.clear();
    CommitSynchronizer::transmitBlobs("fetch:", idsOf(blobs), source.seen, target.seen, 100, logger, record);
    EXPECT_EQ(logger->messages().size(), 10u);
    EXPECT_EQ(record.blobs, 5u);
    EXPECT_TRUE(source.seen->calls.empty());

    // An empty blob on its own: created and frozen, nothing written. The
    // blobs the sending side does not hold are not sent.
    const auto empty = storeBlobs(source, {0});
    const BlobId stranger(KorvidTest::sequence20(200));
    const auto quiet = LoggerReport::make(0);
    CommitSynchronizer::transmitBlobs("push:", {empty.at(0), stranger}, source.seen, target.seen, 100, quiet, record);
    EXPECT_EQ(quiet->messages(), (std::vector<std::string>{
                                      "INF:push:create blob " + empty.at(0).encoded() + " (size=0).",
                                      "INF:push:freeze blob " + empty.at(0).encoded() + ".",
                                  }));
    EXPECT_EQ(record.blobs, 6u);
    EXPECT_TRUE(target.database->blobInfo(empty.at(0)));

    expectError(caught([&] {
                    CommitSynchronizer::transmitBlobs("push:", {stranger}, source.seen, target.seen, 0, quiet, record);
                }),
                kComponent, "CommitSynchronizerErrors", 1, "sizeOfPackedBlobs must be at least 1 byte [transmitBlobs].");
}

// Reservations that a failed copy left unfrozen on the receiving side are
// filled and frozen, alone or out of a pack that could not store them.
TEST(CommitSynchronizer, TransmitBlobsFillsReservations) {
    Side source, target;
    const auto blobs = storeBlobs(source, {10, 20, 30, 250});
    target.database->commitDatabasing()->createZeroBlob(blobs.at(20), BlobLayout(), 20);
    target.database->commitDatabasing()->createZeroBlob(blobs.at(250), BlobLayout(), 250);
    target.database->commitDatabasing()->writeBlob(blobs.at(250), Blob(100, 1).data(), 100, 0);
    const auto logger = LoggerReport::make(0);
    CommitSynchronizerInfoTransmit record;
    CommitSynchronizer::transmitBlobs("fetch:", idsOf(blobs), source.seen, target.seen, 100, logger, record);
    const std::string big = blobs.at(250).encoded(), reserved = blobs.at(20).encoded();
    // The large blob is a pack of its own at once, ahead of the open one;
    // neither reservation gets a create line.
    EXPECT_EQ(logger->messages(), (std::vector<std::string>{
                                       "INF:fetch:write  blob " + big + " (size=100, offset=0).",
                                       "INF:fetch:write  blob " + big + " (size=100, offset=100).",
                                       "INF:fetch:write  blob " + big + " (size=50, offset=200).",
                                       "INF:fetch:freeze blob " + big + ".",
                                       "INF:fetch:create data for a group of 3 blob(s) (size=60).",
                                       "INF:fetch:create blobs (transmitted=3, created=2)",
                                       "DBG:fetch: blob " + reserved + "not created.",
                                       "INF:fetch:write  blob " + reserved + " (size=20, offset=0).",
                                       "INF:fetch:freeze blob " + reserved + ".",
                                   }));
    EXPECT_EQ(record.blobs, 4u);
    EXPECT_EQ(record.blobBytes, 310u);
    for (const auto& [size, id] : blobs)
        EXPECT_EQ(target.database->blob(id), source.database->blob(id)) << size;
    EXPECT_TRUE(target.database->commitDatabasing()->unknownBlobIds(idsOf(blobs)).empty());

    // Another writer stores a blob between the question and the copy: it is
    // counted and left as it is, with no line.
    const auto late = storeBlobs(source, {40});
    source.seen->before = [&](const std::string& operation) {
        if (operation == "blobInfos")
            target.database->createBlob(BlobLayout(), *source.database->blob(late.at(40)));
    };
    const auto quiet = LoggerReport::make(0);
    CommitSynchronizer::transmitBlobs("push:", idsOf(late), source.seen, target.seen, 100, quiet, record);
    EXPECT_TRUE(quiet->messages().empty());
    EXPECT_EQ(record.blobs, 5u);
    EXPECT_EQ(record.blobBytes, 350u);
    EXPECT_EQ(target.database->blob(late.at(40)), source.database->blob(late.at(40)));
}

TEST(CommitSynchronizer, EmptyDatabasesAndSkips) {
    Side source, target;
    const auto sync = synchronizer(source, target);
    const auto logger = LoggerReport::make(0);
    const CommitSynchronizerInfo first = sync->sync(logger);
    EXPECT_TRUE(first.needTransmit);
    EXPECT_FALSE(first.updatedDefinitions());
    for (const auto* record : {&first.fetch, &first.push}) {
        EXPECT_EQ(record->commits + record->commitBytes + record->blobs + record->blobBytes, 0u);
        EXPECT_EQ(record->extendInfo.count(), 0u);
    }
    EXPECT_EQ(logger->messages(), (std::vector<std::string>{"INF:sync started.", "INF:sync ended."}));

    // Nothing changed: two questions per side and nothing else.
    source.seen->calls.clear();
    target.seen->calls.clear();
    EXPECT_FALSE(sync->sync(logger).needTransmit);
    EXPECT_EQ(logger->messages().size(), 2u);
    for (Side* side : {&source, &target})
        EXPECT_EQ(side->seen->calls, (std::map<std::string, int>{{"dataVersion", 1}, {"lastCommitId", 1}}));

    // A write through the synchronizer's own connection does not change its
    // data version; the last commit tells of it.
    source.setText("", "late", 1, "late");
    const CommitSynchronizerInfo late = sync->sync(nullptr);
    EXPECT_TRUE(late.needTransmit);
    EXPECT_EQ(late.fetch.commits, 1u);
    EXPECT_TRUE(target.database->commitExists(source["late"]));
    EXPECT_FALSE(sync->sync(nullptr).needTransmit);
}

// Each mode moves what it should, and only that; a second synchronisation
// moves nothing, and both sides then build the same state at every commit
// they share.
TEST(CommitSynchronizer, Modes) {
    using Mode = CommitSynchronizer::Mode;
    struct Case {
        Mode mode;
        bool fetches, pushes;
    };
    for (const Case& c : {Case{Mode::Fetch, true, false}, Case{Mode::Push, false, true}, Case{Mode::Sync, true, true}}) {
        SCOPED_TRACE(StringHelper::synchronizationModeName(static_cast<int32_t>(c.mode)));
        Side a, b;
        // A: a root, two branches with blobs (one larger than a pack), their merge.
        a.setText("", "ra", 1, "a");
        a.pictured("ra", "a1", 1, 300, 1);
        a.pictured("ra", "a2", 2, 10, 2);
        a.merge("a1", "am", "a2");
        // B: a history of its own, with a disabled commit.
        b.pictured("", "rb", 3, 20, 3);
        b.setText("rb", "b1", 4, "b");
        b.disable("b1", "b2", "rb");
        const std::set<CommitId> aIds = a.database->commitIds(), bIds = b.database->commitIds();
        const std::set<BlobId> aBlobs = a.database->blobIds(), bBlobs = b.database->blobIds();

        const auto logger = LoggerReport::make(0);
        const auto sync = synchronizer(a, b, c.mode, 100);
        const CommitSynchronizerInfo info = sync->sync(logger);
        EXPECT_TRUE(info.needTransmit);
        EXPECT_EQ(info.fetch.commits, c.fetches ? 4u : 0u);
        EXPECT_EQ(info.fetch.blobs, c.fetches ? 2u : 0u);
        EXPECT_EQ(info.fetch.blobBytes, c.fetches ? 310u : 0u);
        EXPECT_EQ(info.push.commits, c.pushes ? 3u : 0u);
        EXPECT_EQ(info.push.blobs, c.pushes ? 1u : 0u);
        EXPECT_EQ(info.push.blobBytes, c.pushes ? 20u : 0u);
        uint64_t aBytes = 0;
        for (const auto& data : a.database->commitDatabasing()->commitDatas(aIds))
            aBytes += data->data().size();
        EXPECT_EQ(info.fetch.commitBytes, c.fetches ? aBytes : 0u);
        // A direction that does not run writes nothing into its side; the
        // inventory runs in every mode.
        EXPECT_EQ(a.seen->writes() != 0, c.pushes);
        EXPECT_EQ(b.seen->writes() != 0, c.fetches);
        EXPECT_EQ(a.seen->calls["syncData"], 1);

        std::set<CommitId> aAfter = aIds, bAfter = bIds;
        if (c.fetches)
            bAfter.insert(aIds.begin(), aIds.end());
        if (c.pushes)
            aAfter.insert(bIds.begin(), bIds.end());
        EXPECT_EQ(a.database->commitIds(), aAfter);
        EXPECT_EQ(b.database->commitIds(), bAfter);
        EXPECT_EQ(b.database->commitDatabasing()->unknownBlobIds(aBlobs).empty(), c.fetches);
        EXPECT_EQ(a.database->commitDatabasing()->unknownBlobIds(bBlobs).empty(), c.pushes);

        // The merge is written after its parent and its target.
        if (c.fetches) {
            const auto messages = logger->messages();
            auto at = [&](const std::string& label) {
                const std::string line = "INF:fetch:commit " + a[label].encoded() + label + ".";
                return std::find(messages.begin(), messages.end(), line) - messages.begin();
            };
            EXPECT_LT(at("a1"), at("am"));
            EXPECT_LT(at("a2"), at("am"));
            EXPECT_LT(at("am"), static_cast<long>(messages.size()));
        }

        const CommitSynchronizerInfo again = sync->sync(logger);
        EXPECT_FALSE(again.needTransmit);
        EXPECT_EQ(again.fetch.commits + again.push.commits, 0u);

        std::set<CommitId> shared;
        std::set_intersection(aAfter.begin(), aAfter.end(), bAfter.begin(), bAfter.end(),
                              std::inserter(shared, shared.end()));
        EXPECT_EQ(shared.size(), (c.fetches ? aIds.size() : 0) + (c.pushes ? bIds.size() : 0));
        for (const CommitId& commitId : shared) {
            SCOPED_TRACE(commitId.encoded());
            EXPECT_FALSE(a.documents(commitId).empty());
            EXPECT_EQ(a.documents(commitId), b.documents(commitId));
        }
    }
}

TEST(CommitSynchronizer, Definitions) {
    Side a, b;
    a.definitions->createAttachment(KorvidTest::kApp, "onlyA", a.item, KorvidTest::str(), "");
    a.database->extendDefinitions(a.definitions);
    b.definitions->createAttachment(KorvidTest::kApp, "onlyB", b.item, KorvidTest::str(), "");
    b.definitions->createAttachment(KorvidTest::kApp, "alsoB", b.item, KorvidTest::i64(), "");
    b.database->extendDefinitions(b.definitions);
    const auto logger = LoggerReport::make(0);
    const CommitSynchronizerInfo info = synchronizer(a, b)->sync(logger);
    EXPECT_TRUE(info.updatedDefinitions());
    EXPECT_EQ(info.fetch.extendInfo.attachmentRuntimeIds.size(), 1u);
    EXPECT_EQ(info.push.extendInfo.attachmentRuntimeIds.size(), 2u);
    EXPECT_EQ(logger->messages(),
              (std::vector<std::string>{"INF:sync started.", "INF:fetch:add 1 definitions.",
                                        "INF:push:add 2 definitions.", "INF:sync ended."}));
    EXPECT_EQ(a.database->definitionsHexDigest(), b.database->definitionsHexDigest());
}

// A synchronisation that fails part way remembers nothing: the next one runs
// and completes the rest.
TEST(CommitSynchronizer, FailurePartWayIsResumed) {
    Side a, b;
    a.setText("", "r", 1, "r");
    a.pictured("r", "p", 1, 50, 5);
    a.setText("p", "s", 2, "s");
    int stored = 0;
    b.seen->before = [&](const std::string& operation) {
        if (operation == "createCommitData" && ++stored == 2)
            throw std::runtime_error("the line went down");
    };
    const auto sync = synchronizer(a, b, CommitSynchronizer::Mode::Fetch);
    EXPECT_THROW(sync->sync(nullptr), std::runtime_error);
    EXPECT_EQ(b.database->commitIds().size(), 1u);
    // The blob of the failed commit went before it.
    EXPECT_EQ(b.database->blobIds().size(), 1u);
    const CommitSynchronizerInfo resumed = sync->sync(nullptr);
    EXPECT_TRUE(resumed.needTransmit);
    EXPECT_EQ(resumed.fetch.commits, 2u);
    EXPECT_EQ(resumed.fetch.blobs, 0u);
    EXPECT_EQ(b.database->commitIds(), a.database->commitIds());
    EXPECT_FALSE(sync->sync(nullptr).needTransmit);
}

// Another writer stores a commit on the receiving side while the
// synchronizer reads the inventory: counted, reported, left as it was.
TEST(CommitSynchronizer, CommitArrivingMeanwhile) {
    Side a, b;
    a.setText("", "r", 1, "r");
    const auto data = a.database->commitDatabasing()->commitData(a["r"]);
    a.seen->before = [&](const std::string& operation) {
        if (operation == "syncData")
            b.database->commitDatabasing()->createCommitData(data);
    };
    const auto logger = LoggerReport::make(0);
    const auto info = synchronizer(a, b, CommitSynchronizer::Mode::Fetch)->sync(logger);
    EXPECT_EQ(info.fetch.commits, 1u);
    EXPECT_EQ(info.fetch.commitBytes, data->data().size());
    const std::string hex = a["r"].encoded();
    EXPECT_EQ(logger->messages(),
              (std::vector<std::string>{"INF:sync started.", "INF:fetch:commit " + hex + "r.",
                                        "WNG:fetch:commit " + hex + " is already present.", "INF:sync ended."}));
}

TEST(CommitSynchronizer, Refusals) {
    Side a, b;
    a.setText("", "r", 1, "r");
    b.seen->codecNameShown = "StreamTokenBinary";
    const auto sync = synchronizer(a, b);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        expectError(caught([&] { sync->sync(nullptr); }), kComponent, "CommitSynchronizerErrors", 0,
                    "the source's codec StreamBinary is not the target's codec StreamTokenBinary: commit ids depend "
                    "on the codec [sync].");
        EXPECT_EQ(b.seen->writes(), 0);
        EXPECT_EQ(a.seen->writes(), 0);
    }
    expectError(caught([&] { CommitSynchronizer::make(a.seen, b.seen, CommitSynchronizer::Mode::Sync, 0); }),
                kComponent, "CommitSynchronizerErrors", 1, "sizeOfPackedBlobs must be at least 1 byte [make].");
    expectError(caught([&] { CommitSynchronizer::make(nullptr, b.seen, CommitSynchronizer::Mode::Sync, 1); }),
                kComponent, "ContainerErrors", 0, "Unexpected null value [make].");
    const auto made = CommitSynchronizer::make(a.seen, b.seen, CommitSynchronizer::Mode::Push, 7);
    EXPECT_EQ(made->source(), a.seen);
    EXPECT_EQ(made->target(), b.seen);
    EXPECT_EQ(made->mode(), CommitSynchronizer::Mode::Push);
    EXPECT_EQ(made->sizeOfPackedBlobs(), 7u);
}

// Two files, each also written by another connection: its writes change the
// data version the synchronizer sees.
TEST(CommitSynchronizer, Files) {
    KorvidTest::TempFolder folder;
    CommitDatabase::create(folder / "a.db", "")->close();
    CommitDatabase::create(folder / "b.db", "")->close();
    Side a(CommitDatabase::open(folder / "a.db", false)), b(CommitDatabase::open(folder / "b.db", false));
    a.setText("", "r", 1, "r");
    const auto sync = synchronizer(a, b);
    EXPECT_EQ(sync->sync(nullptr).fetch.commits, 1u);
    EXPECT_FALSE(sync->sync(nullptr).needTransmit);

    CommitFixture other(CommitDatabase::open(folder / "b.db", false));
    other.setText("", "elsewhere", 2, "b");
    const CommitSynchronizerInfo info = sync->sync(nullptr);
    EXPECT_TRUE(info.needTransmit);
    EXPECT_EQ(info.push.commits, 1u);
    EXPECT_TRUE(a.database->commitExists(other["elsewhere"]));
    EXPECT_FALSE(sync->sync(nullptr).needTransmit);
}

// A source whose size column claims 256 MiB for a blob of 2 MiB: the fetch
// is refused with the source's own read error before the target reserves
// anything, so the target's file stays small and its blob and commit
// tables as they were. The blob goes alone, in pieces of 1 MiB: a row
// shorter than its size is met by the first piece, rows that end short of
// it by the last byte.
TEST(CommitSynchronizer, ASourceSizeThatLiesReservesNothingInTheTarget) {
    const uint64_t lie = uint64_t(256) << 20;
    const struct {
        const char* name;
        std::string sql;
        std::string domain;
        int64_t code;
    } cases[] = {
        {"a row shorter than its size", "UPDATE kr_blob SET size=" + std::to_string(lie), "SQLiteErrors", 40},
        {"rows ending short of the size", "UPDATE kr_blob SET size=" + std::to_string(lie) + ", chunked=1",
         "SQLiteTableBlobErrors", 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KorvidTest::TempFolder folder;
        CommitDatabase::create(folder / "source.db", "")->close();
        CommitDatabase::create(folder / "target.db", "")->close();
        Side source(CommitDatabase::open(folder / "source.db", false));
        Side target(CommitDatabase::open(folder / "target.db", false));
        source.pictured("", "pictured", 1, uint64_t(2) << 20, 9);
        {
            const auto connection = SQLite::make(folder / "source.db");
            connection->open(false);
            connection->exec(c.sql);
        }
        const auto commitsBefore = target.database->commitIds();
        const Error refused = caught([&] {
            synchronizer(source, target, CommitSynchronizer::Mode::Fetch, uint64_t(1) << 20)->sync(nullptr);
        });
        EXPECT_EQ(refused.domain(), c.domain) << refused.what();
        EXPECT_EQ(refused.code(), c.code) << refused.what();
        EXPECT_EQ(target.database->commitIds(), commitsBefore);
        EXPECT_TRUE(target.database->blobIds().empty());
        target.database->close();
        const auto connection = SQLite::make(folder / "target.db");
        connection->open(true);
        EXPECT_EQ(KorvidTest::scalar(connection, "SELECT COUNT(*) FROM kr_blob"), 0);
        EXPECT_LT(std::filesystem::file_size(folder / "target.db"), uint64_t(8) << 20);
    }
}

} // namespace KORVID_UNITY_ID
