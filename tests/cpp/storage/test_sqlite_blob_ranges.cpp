// Tests of blob ranges in SQLite: kept handles, ranges across chunk rows, mapped files and large values.
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteMemory.h"
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

BlobId blobOf(uint8_t n) {
    BlobId::Bytes bytes{};
    bytes.fill(n);
    return BlobId(bytes);
}

Blob counting(std::size_t n, uint8_t first) {
    Blob bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

Blob readAll(const std::shared_ptr<SQLite>& connection, const BlobId& id, std::size_t size) {
    Blob bytes(size);
    SQLiteTableBlob::read(connection, id, bytes.data(), size, 0);
    return bytes;
}

} // namespace

// Inside a transaction the range calls keep the handle of their row between
// ranges; whatever else happens to the row or the connection meanwhile, the
// bytes stay right and the transaction ends as it should.
TEST(StorageBlobRanges, KeptHandleFollowsTheRow) {
    TempFolder folder;
    const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
    const Blob bytes = counting(40000, 1);
    connection->beginTransaction(TransactionMode::Deferred);
    SQLiteTableBlob::createZero(connection, blobOf(1), BlobLayout(), bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 10000)
        SQLiteTableBlob::write(connection, blobOf(1), bytes.data() + at, 10000, at);
    // The update of its row expires the kept handle: read opens it again.
    SQLiteTableBlob::freeze(connection, blobOf(1));
    EXPECT_EQ(readAll(connection, blobOf(1), bytes.size()), bytes);
    // A kept read handle gives way to a writing one on another row.
    SQLiteTableBlob::createZero(connection, blobOf(2), BlobLayout(), 100);
    SQLiteTableBlob::write(connection, blobOf(2), bytes.data(), 100, 0);
    // The row deleted and another made in its place, under the same rowid.
    SQLiteTableBlob::del(connection, blobOf(2));
    SQLiteTableBlob::createZero(connection, blobOf(3), BlobLayout(), 100);
    SQLiteTableBlob::write(connection, blobOf(3), bytes.data() + 7, 100, 0);
    SQLiteTableBlob::freeze(connection, blobOf(3));
    EXPECT_EQ(readAll(connection, blobOf(3), 100), Blob(bytes.begin() + 7, bytes.begin() + 107));
    // A kept writing handle does not stop the commit.
    SQLiteTableBlob::createZero(connection, blobOf(4), BlobLayout(), 10);
    SQLiteTableBlob::write(connection, blobOf(4), bytes.data(), 10, 0);
    connection->commit();
    EXPECT_FALSE(connection->inTransaction());

    // Nor the rollback, which takes the written ranges away.
    connection->beginTransaction(TransactionMode::Deferred);
    SQLiteTableBlob::write(connection, blobOf(4), bytes.data() + 1, 10, 0);
    connection->rollback();
    SQLiteTableBlob::freeze(connection, blobOf(4));
    EXPECT_EQ(readAll(connection, blobOf(4), 10), Blob(bytes.begin(), bytes.begin() + 10));

    // A savepoint, and a pragma, between the ranges of one blob.
    connection->beginTransaction(TransactionMode::Deferred);
    SQLiteTableBlob::createZero(connection, blobOf(5), BlobLayout(), 20);
    SQLiteTableBlob::write(connection, blobOf(5), bytes.data(), 10, 0);
    SQLiteTableBlob::create(connection, blobOf(6), BlobLayout(), Blob{1, 2});
    connection->getPragma("page_count");
    SQLiteTableBlob::write(connection, blobOf(5), bytes.data() + 10, 10, 10);
    SQLiteTableBlob::freeze(connection, blobOf(5));
    connection->commit();
    connection->close();

    const auto reopened = SQLite::make(folder / "a.db");
    reopened->open(true);
    EXPECT_EQ(readAll(reopened, blobOf(1), bytes.size()), bytes);
    EXPECT_EQ(readAll(reopened, blobOf(5), 20), Blob(bytes.begin(), bytes.begin() + 20));
    EXPECT_EQ(SQLiteTableBlob::ids(reopened),
              (std::set<BlobId>{blobOf(1), blobOf(3), blobOf(4), blobOf(5), blobOf(6)}));
}

// Ranges across the rows of a chunked blob, inside a transaction.
TEST(StorageBlobRanges, AcrossChunkRows) {
    const KorvidTest::ChunkSizeScope chunk(7);
    const auto connection = KorvidTest::memoryDatabase();
    const Blob bytes = counting(30, 1);
    connection->beginTransaction(TransactionMode::Deferred);
    SQLiteTableBlob::createZero(connection, blobOf(1), BlobLayout(), bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 4)
        SQLiteTableBlob::write(connection, blobOf(1), bytes.data() + at, std::min<std::size_t>(4, 30 - at), at);
    SQLiteTableBlob::freeze(connection, blobOf(1));
    Blob back(30);
    for (std::size_t at = 0; at < bytes.size(); at += 3)
        SQLiteTableBlob::read(connection, blobOf(1), back.data() + at, 3, at);
    connection->commit();
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(KorvidTest::scalar(connection, "SELECT COUNT(*) FROM kr_blob"), 5);
}

// Connections map the file for reading; values of the large-block size and
// above round-trip through the library's allocator.
TEST(StorageBlobRanges, MappedFileAndLargeValues) {
    TempFolder folder;
    const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
    EXPECT_GT(std::stoll(connection->getPragma("mmap_size").at(0)), 0);
    const Blob large = counting(SQLiteMemory::largeBlock + 100, 3);
    connection->beginTransaction(TransactionMode::Deferred);
    SQLiteTableBlob::createZero(connection, blobOf(1), BlobLayout(), large.size());
    SQLiteTableBlob::write(connection, blobOf(1), large.data(), large.size(), 0);
    // Freezing rewrites the row: the library holds the whole value.
    SQLiteTableBlob::freeze(connection, blobOf(1));
    connection->commit();
    EXPECT_EQ(SQLiteTableBlob::get(connection, blobOf(1)), std::optional<Blob>(large));
    EXPECT_EQ(KorvidTest::scalar(connection, "SELECT length(data) FROM kr_blob"),
              static_cast<int64_t>(large.size()));
}

} // namespace KORVID_UNITY_ID
