// A transaction that SQLite itself rolls back after a failed write: the
// failure and every later call of the transaction say so.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_Database.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_TransactionMode.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

BlobId rolledBackBlobId(uint8_t n) {
    BlobId::Bytes bytes{};
    bytes.fill(n);
    return BlobId(bytes);
}

// What a case does with its database; the writes are those of the database's
// own interface.
struct RolledBackStore {
    std::function<void()> begin;
    std::function<void()> commit;
    std::function<void()> rollback;
    std::function<bool()> inTransaction;
    std::function<void(const BlobId&, uint64_t)> createZeroBlob;
    std::function<void(const BlobId&, const Blob&, uint64_t)> writeBlob;
    // A small write of the kind the database takes in a transaction.
    std::function<void()> smallWrite;
};

RolledBackStore flatStore(const std::filesystem::path& path, const KorvidTest::Shop& shop) {
    const auto database = Database::open(path, false);
    const auto storage = database->databasing();
    return {[=] { database->beginTransaction(TransactionMode::Deferred); },
            [=] { database->commit(); },
            [=] { database->rollback(); },
            [=] { return database->inTransaction(); },
            [=](const BlobId& id, uint64_t size) { storage->createZeroBlob(id, BlobLayout(), size); },
            [=](const BlobId& id, const Blob& bytes, uint64_t at) {
                storage->writeBlob(id, bytes.data(), bytes.size(), at);
            },
            [=] {
                database->set(shop.orders, shop.orders->createKey(KorvidTest::idOf(1)),
                              KorvidTest::orderOf(shop, "small", 1));
            }};
}

RolledBackStore commitStore(const std::filesystem::path& path) {
    const auto database = CommitDatabase::open(path, false);
    const auto storage = database->commitDatabasing();
    return {[=] { storage->beginTransaction(TransactionMode::Deferred); },
            [=] { storage->commit(); },
            [=] { storage->rollback(); },
            [=] { return storage->inTransaction(); },
            [=](const BlobId& id, uint64_t size) { storage->createZeroBlob(id, BlobLayout(), size); },
            [=](const BlobId& id, const Blob& bytes, uint64_t at) {
                storage->writeBlob(id, bytes.data(), bytes.size(), at);
            },
            [=] { storage->createBlob(rolledBackBlobId(3), BlobLayout(), Blob(10, 3)); }};
}

std::string described(const Error& e) { return std::to_string(e.code()) + "|" + e.message(); }

std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(report.substr(at, end - at));
    return lines;
}

} // namespace

TEST(TransactionRolledBack, FailuresAfterSQLiteEndedTheTransactionNameTheRollback) {
    const auto shop = KorvidTest::makeShop();
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::function<RolledBackStore(const std::filesystem::path&)> open;
        std::string refusedWrite;
    };
    const std::vector<Case> cases = {
        {"flat database", [&](const auto& path) { KorvidTest::shopDatabase(path, shop)->close(); },
         [&](const auto& path) { return flatStore(path, shop); },
         "22|attempt to mutate when no transaction is open [set]: the transaction was rolled back after a failure."},
        {"commit database", [](const auto& path) { CommitDatabase::create(path, "")->close(); },
         [](const auto& path) { return commitStore(path); },
         "22|attempt to mutate when no transaction is open [createBlob]: the transaction was rolled back after a "
         "failure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "full.db";
        c.make(path);
        const auto limit = std::filesystem::file_size(path) + 256 * 1024;
        const auto outcome = KorvidTest::runInChild([&](std::string& report) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            const RolledBackStore store = c.open(path);
            store.begin();
            try {
                const Blob piece(1 << 20, 9);
                store.createZeroBlob(rolledBackBlobId(9), 8 << 20);
                for (uint64_t at = 0; at < (8 << 20); at += piece.size())
                    store.writeBlob(rolledBackBlobId(9), piece, at);
                store.commit();
                return 10;
            } catch (const Error& e) {
                report += described(e) + "\n";
            }
            if (store.inTransaction())
                return 11;
            for (const auto& next : {store.smallWrite, store.commit}) {
                try {
                    next();
                    report += "accepted\n";
                } catch (const Error& e) {
                    report += described(e) + "\n";
                }
            }
            // Rolling back what SQLite rolled back is no failure, and the
            // database takes a new transaction.
            store.rollback();
            store.begin();
            store.smallWrite();
            store.commit();
            return 0;
        });
        ASSERT_TRUE(outcome.exited);
        ASSERT_EQ(outcome.code, 0) << outcome.report;
        const std::vector<std::string> lines = reportLines(outcome.report);
        ASSERT_EQ(lines.size(), 3u) << outcome.report;
        EXPECT_EQ(lines[0].rfind("30|SQLite function ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("failed with error "), std::string::npos) << lines[0];
        const std::string ended = ". The transaction was rolled back.";
        EXPECT_TRUE(lines[0].size() > ended.size() &&
                    lines[0].compare(lines[0].size() - ended.size(), ended.size(), ended) == 0)
            << lines[0];
        EXPECT_EQ(lines[1], c.refusedWrite);
        EXPECT_EQ(lines[2], "21|Commit attempt when no transaction is open: the transaction was rolled back after a "
                            "failure.");
    }
}

// Without a failure the refusals keep their words.
TEST(TransactionRolledBack, RefusalsOutsideATransactionStayAsTheyWere) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    KorvidTest::shopDatabase(folder / "shop.db", shop)->close();
    const RolledBackStore store = flatStore(folder / "shop.db", shop);
    EXPECT_EQ(described(KorvidTest::caught(store.smallWrite)),
              "22|attempt to mutate when no transaction is open [set].");
    EXPECT_EQ(described(KorvidTest::caught(store.commit)), "21|Commit attempt when no transaction is open.");
    // A transaction ended by commit or rollback is no rollback by SQLite.
    for (const auto& end : {store.commit, store.rollback}) {
        store.begin();
        store.smallWrite();
        end();
        EXPECT_EQ(described(KorvidTest::caught(store.commit)), "21|Commit attempt when no transaction is open.");
    }
}

} // namespace KORVID_UNITY_ID
