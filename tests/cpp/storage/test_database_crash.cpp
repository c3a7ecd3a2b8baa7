#include "Korvid_Database.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

UUId instanceOf(int64_t i) {
    UUId::Bytes bytes{};
    for (int b = 0; b < 8; ++b)
        bytes[8 + b] = static_cast<uint8_t>(i >> (8 * (7 - b)));
    bytes[0] = 1;
    return UUId(bytes);
}

Blob pictureOf(int64_t i) {
    Blob bytes(1000 + static_cast<std::size_t>(i % 7) * 9000);
    for (std::size_t b = 0; b < bytes.size(); ++b)
        bytes[b] = static_cast<uint8_t>(i + b * 13);
    return bytes;
}

// Every fifth transaction also streams a blob of 300,000 bytes in pieces.
bool streams(int64_t i) { return i % 5 == 0; }

Blob streamedOf(int64_t i) { return Blob(300000, static_cast<uint8_t>(i * 3 + 1)); }

// Transaction i: a picture blob, the order that refers to it and, every
// fifth time, a streamed blob with a note naming it. Written until killed;
// one byte to `progress` after each commit.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& path, const KorvidTest::Shop& shop, int64_t first,
                                   int progress) {
    try {
        const auto database = Database::open(path, false);
        for (int64_t i = first;; ++i) {
            database->beginTransaction(TransactionMode::Immediate);
            const BlobId picture = database->createBlob(BlobLayout(), pictureOf(i));
            database->set(shop.orders, shop.orders->createKey(instanceOf(i)),
                          KorvidTest::orderOf(shop, "order " + std::to_string(i), i, picture));
            if (streams(i)) {
                const Blob bytes = streamedOf(i);
                auto stream = database->blobStreamCreate(BlobLayout(), bytes.size());
                for (std::size_t at = 0; at < bytes.size(); at += 100000)
                    database->blobStreamAppend(stream, bytes.data() + at, 100000);
                const BlobId id = database->blobStreamClose(stream);
                database->set(shop.notes, shop.notes->createKey(instanceOf(i)), ValueString::make(id.encoded()));
            }
            database->commit();
            (void)!::write(progress, "c", 1);
        }
    } catch (...) {
        ::_exit(3);
    }
}

int killCount() {
    const char* configured = std::getenv("KORVID_CRASH_KILLS");
    return configured ? std::max(50, std::atoi(configured)) : 50;
}

} // namespace

// A child writing documents and blobs in transactions is killed at random
// points; after each kill the file opens, passes the integrity check, holds
// every transaction the child finished whole and nothing of the one it was
// in. KORVID_CRASH_KILLS=N kills more often.
TEST(DatabaseCrash, KilledWriterLeavesWholeTransactions) {
    TempFolder folder;
    const auto path = folder / "crash.db";
    const auto shop = KorvidTest::makeShop();
    KorvidTest::shopDatabase(path, shop)->close();
    std::mt19937 random(20261216);
    const int kills = killCount();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 + kills / 2);
    int64_t done = 0;
    int kill = 0;
    for (; kill < kills && std::chrono::steady_clock::now() < deadline; ++kill) {
        SCOPED_TRACE(kill);
        // Once the child has finished a transaction, killed at a random
        // point of a later one.
        const auto child = KorvidTest::killWhileWriting(
            [&](int progress) { writeUntilKilled(path, shop, done + 1, progress); }, random, 30000);
        ASSERT_TRUE(child.killed) << "the writer stopped on its own";
        const int64_t reported = child.reported;

        const auto database = Database::open(path, false);
        ASSERT_EQ(KorvidTest::integrity(KorvidTest::connectionOf(database)), "ok");
        // The commit may have landed without its report.
        const auto stored = static_cast<int64_t>(database->keys(shop.orders)->size());
        ASSERT_GE(stored, done + reported);
        ASSERT_LE(stored, done + reported + 1);
        for (int64_t i = done + 1; i <= stored; ++i) {
            const BlobId picture(BlobLayout(), pictureOf(i));
            ASSERT_EQ(KorvidTest::documentText(database->get(shop.orders, shop.orders->createKey(instanceOf(i)))),
                      KorvidTest::orderOf(shop, "order " + std::to_string(i), i, picture)->representation());
            ASSERT_EQ(database->blob(picture), std::optional<Blob>(pictureOf(i)));
            if (streams(i)) {
                const BlobId streamed(BlobLayout(), streamedOf(i));
                ASSERT_EQ(KorvidTest::documentText(database->get(shop.notes, shop.notes->createKey(instanceOf(i)))),
                          "'" + streamed.encoded() + "'");
                ASSERT_EQ(database->blob(streamed), std::optional<Blob>(streamedOf(i)));
            }
        }
        EXPECT_FALSE(database->has(shop.orders, shop.orders->createKey(instanceOf(stored + 1))));
        EXPECT_EQ(database->blobInfo(BlobId(BlobLayout(), pictureOf(stored + 1))), nullptr);
        EXPECT_EQ(KorvidTest::count(database, "SELECT COUNT(*) FROM kr_blob WHERE frozen=0 OR stream=1"), 0);
        const int64_t streamedCount = stored / 5;
        EXPECT_EQ(static_cast<int64_t>(database->blobIds().size()), stored + streamedCount);
        done = stored;
    }
    EXPECT_EQ(kill, kills) << "the time bound stopped the kills";
    EXPECT_GE(done, kill);
}

// A write stopped by the file size limit (as a full disk would stop it):
// a clear Error, the transaction rolled back, and a file that still takes
// writes and passes the integrity check.
TEST(DatabaseCrash, WriteStoppedByTheFileSizeLimit) {
    TempFolder folder;
    const auto path = folder / "full.db";
    const auto shop = KorvidTest::makeShop();
    KorvidTest::shopDatabase(path, shop)->close();
    const auto limit = std::filesystem::file_size(path) + 256 * 1024;
    const auto outcome = KorvidTest::runInChild([&](std::string& report) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto database = Database::open(path, false);
        const auto storage = database->databasing();
        int code = 0;
        try {
            database->beginTransaction(TransactionMode::Deferred);
            const Blob piece(1 << 20, 9);
            BlobId::Bytes bytes{};
            bytes.fill(9);
            storage->createZeroBlob(BlobId(bytes), BlobLayout(), 4 << 20);
            for (uint64_t at = 0; at < (4 << 20); at += piece.size())
                storage->writeBlob(BlobId(bytes), piece.data(), piece.size(), at);
            storage->freezeBlob(BlobId(bytes));
            database->commit();
            code = 10;
        } catch (const Error& e) {
            report = e.domain() + "|" + std::to_string(e.code()) + "|" + e.message();
            if (database->inTransaction())
                database->rollback();
        }
        database->beginTransaction(TransactionMode::Deferred);
        database->set(shop.orders, shop.orders->createKey(instanceOf(1)), KorvidTest::orderOf(shop, "small", 1));
        database->commit();
        return code;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0) << outcome.report;
    EXPECT_EQ(outcome.report.rfind("SQLiteErrors|30|SQLite function ", 0), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find("failed with error disk I/O error."), std::string::npos) << outcome.report;

    const auto database = Database::open(path, false);
    EXPECT_EQ(KorvidTest::integrity(KorvidTest::connectionOf(database)), "ok");
    EXPECT_EQ(database->blobIds(), std::set<BlobId>{});
    EXPECT_EQ(KorvidTest::count(database, "SELECT COUNT(*) FROM kr_blob"), 0);
    EXPECT_EQ(KorvidTest::documentText(database->get(shop.orders, shop.orders->createKey(instanceOf(1)))),
              KorvidTest::orderOf(shop, "small", 1)->representation());
}

} // namespace KORVID_UNITY_ID
