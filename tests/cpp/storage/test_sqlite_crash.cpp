// Tests of SQLite files whose writer is killed or stopped by the file size limit: whole transactions only.
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StringHelper.h"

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
#include <random>
#include <string>
#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::scalar;
using KorvidTest::TempFolder;

namespace {

const UUId kAttachment = UUId::parse("0f0e0d0c-0b0a-0908-0706-050403020100");

SQLiteTableAttachment::Key keyOf(int64_t i) {
    UUId::Bytes bytes{};
    for (int b = 0; b < 8; ++b)
        bytes[b] = static_cast<uint8_t>(i >> (8 * b));
    bytes[15] = 1;
    return {UUId(bytes), kAttachment};
}

BlobId blobOf(int64_t i) {
    BlobId::Bytes bytes{};
    for (int b = 0; b < 8; ++b)
        bytes[b] = static_cast<uint8_t>(i >> (8 * b));
    bytes[19] = 1;
    return BlobId(bytes);
}

Blob bytesOf(int64_t i, std::size_t n) { return Blob(n, static_cast<uint8_t>(i * 7 + 1)); }

std::string integrity(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->handle());
    statement.prepare("PRAGMA integrity_check");
    return statement.step() ? statement.columnText(0) : "";
}

// The child's work: transactions that each add one document, one blob and
// the number of the last transaction, until it is killed.
// After each commit it writes one byte to `progress`.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& path, int64_t first, int progress) {
    try {
        const auto connection = SQLite::make(path);
        connection->open(false);
        for (int64_t i = first;; ++i) {
            connection->beginTransaction(TransactionMode::Immediate);
            SQLiteTableAttachment::set(connection, kAttachment, keyOf(i), bytesOf(i, 300 + i % 5000));
            SQLiteTableBlob::create(connection, blobOf(i), BlobLayout(), bytesOf(i, 1000 + i % 9000));
            SQLiteTableMetadata::set(connection, "last", StringHelper::toBytes(std::to_string(i)));
            connection->commit();
            (void)!::write(progress, "c", 1);
        }
    } catch (...) {
        ::_exit(3);
    }
}

} // namespace

// A child writing in transactions is killed at random points; each time the
// file passes the integrity check and holds every transaction it finished
// whole and nothing of the one it was in.
TEST(StorageCrash, KilledWriterLeavesWholeTransactions) {
    TempFolder folder;
    const auto path = folder / "crash.db";
    KorvidTest::databaseWithTables(path, false)->close();
    std::mt19937 random(20261215);
    int64_t next = 1;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(kill);
        // Once the child has finished a transaction, killed at a random
        // point of a later one.
        const auto child = KorvidTest::killWhileWriting(
            [&](int progress) { writeUntilKilled(path, next, progress); }, random, 20000);
        ASSERT_TRUE(child.killed) << "the writer stopped on its own";

        const auto connection = SQLite::make(path);
        connection->open(false);
        ASSERT_EQ(integrity(connection), "ok");
        const auto last = SQLiteTableMetadata::get(connection, "last");
        const int64_t done = last ? std::stoll(StringHelper::fromBytes(*last)) : 0;
        ASSERT_GE(done, next - 1);
        // Every finished transaction of this child whole, nothing after it.
        for (int64_t i = next; i <= done; ++i) {
            ASSERT_EQ(SQLiteTableAttachment::get(connection, kAttachment, keyOf(i)),
                      std::optional<Blob>(bytesOf(i, 300 + i % 5000)));
            ASSERT_EQ(SQLiteTableBlob::get(connection, blobOf(i)), std::optional<Blob>(bytesOf(i, 1000 + i % 9000)));
        }
        EXPECT_FALSE(SQLiteTableAttachment::has(connection, kAttachment, keyOf(done + 1)));
        EXPECT_EQ(SQLiteTableBlob::info(connection, blobOf(done + 1)), nullptr);
        EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_attachment"), done);
        EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_blob"), done);
        next = done + 1;
    }
    EXPECT_GE(next, 51);
}

// A write that the file size limit stops (EFBIG, which SQLite reports as an
// I/O error): a clear error, no row left, and a
// file that still takes writes, with or without the caller's transaction.
TEST(StorageCrash, WriteStoppedByTheFileSizeLimit) {
    TempFolder folder;
    const auto path = folder / "full.db";
    {
        const auto connection = KorvidTest::databaseWithTables(path, false);
        SQLiteTableBlob::create(connection, blobOf(1), BlobLayout(), bytesOf(1, 100));
    }
    const auto limit = std::filesystem::file_size(path) + 64 * 1024;
    const auto outcome = KorvidTest::runInChild([&](std::string& report) {
        int code = 0;
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto connection = SQLite::make(path);
        connection->open(false);
        // Alone: the savepoint is the write's own transaction.
        try {
            SQLiteTableBlob::create(connection, blobOf(2), BlobLayout(), bytesOf(2, 1 << 20));
            code = 10;
        } catch (const Error& e) {
            report += e.component() + "|" + std::to_string(e.code()) + "|" + e.message() + "\n";
        }
        if (connection->inTransaction())
            code = 11;
        // In the caller's transaction: its commit fails, and SQLite rolls
        // the transaction back.
        try {
            connection->beginTransaction(TransactionMode::Deferred);
            SQLiteTableBlob::create(connection, blobOf(3), BlobLayout(), bytesOf(3, 1 << 20));
            connection->commit();
            code = 12;
        } catch (const Error& e) {
            report += e.component() + "|" + std::to_string(e.code()) + "|" + e.message() + "\n";
            if (connection->inTransaction())
                connection->rollback();
        }
        // Room enough for a small one.
        if (!SQLiteTableBlob::create(connection, blobOf(4), BlobLayout(), bytesOf(4, 100)))
            code = 13;
        return code;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0) << outcome.report;
    EXPECT_EQ(outcome.report, "Korvid.SQLite|30|SQLite function exec failed with error disk I/O error.\n"
                              "Korvid.SQLite|30|SQLite function exec failed with error disk I/O error. The "
                              "transaction was rolled back.\n");

    const auto connection = SQLite::make(path);
    connection->open(false);
    EXPECT_EQ(integrity(connection), "ok");
    EXPECT_EQ(SQLiteTableBlob::ids(connection), (std::set<BlobId>{blobOf(1), blobOf(4)}));
    EXPECT_EQ(SQLiteTableBlob::get(connection, blobOf(4)), std::optional<Blob>(bytesOf(4, 100)));
}

} // namespace KORVID_UNITY_ID
