// Tests of SQLite files: the schema of each kind, files read by Python, and damaged or truncated files.
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// A file of the given kind, made as the databases make theirs: one exclusive
// transaction, the metadata table first, then the kind's tables and the
// six records.
std::shared_ptr<SQLite> createFile(const fs::path& path, bool flat) {
    // The connection is returned open, so callers can go on using it. Tests that hand the file to
    // another reader keep it in an inner block, so that it is gone before the file is opened or
    // cut.
    auto connection = SQLite::make(path);
    connection->create(false);
    connection->beginTransaction(TransactionMode::Exclusive);
    SQLiteTableMetadata::createTable(connection);
    // Both kinds have the blob table. The flat kind adds attachments and the other adds commits.
    // The order of creation does not show in masterRows, which sorts by name.
    if (flat) {
        SQLiteTableAttachment::createTable(connection);
        SQLiteTableBlob::createTable(connection);
    } else {
        SQLiteTableBlob::createTable(connection);
        SQLiteTableCommit::createTable(connection);
    }
    // An empty set of definitions is enough here. GarbledDefinitions later overwrites the record
    // stored under "Definitions", and the Python test reads back the one named "Version".
    SQLiteHelper::writeMetadata(connection, Definitions::make(), "", StreamBinaryCodec::instance());
    connection->commit();
    return connection;
}

// type|name|tbl_name|sql of every sqlite_master row, in name order.
std::vector<std::string> masterRows(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->handle());
    // SQLite keeps NULL as the sql of the indexes it makes itself. coalesce turns that into the
    // text NULL, so columnText has a string to return for every row. Sorting by name puts the kr_
    // tables before the sqlite_autoindex_ entries.
    statement.prepare("SELECT type, name, tbl_name, coalesce(sql, 'NULL') FROM sqlite_master ORDER BY name");
    std::vector<std::string> rows;
    while (statement.step())
        rows.push_back(statement.columnText(0) + "|" + statement.columnText(1) + "|" + statement.columnText(2) + "|" +
                       statement.columnText(3));
    return rows;
}

// SQLite keeps the text of a CREATE TABLE statement nearly as it was written, so a change of
// spacing or column order in the table classes fails the comparisons, not just a change of
// meaning. The same constants serve the C++ and the Python check.
const std::string kMetadataSql = "CREATE TABLE kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT";
const std::string kAttachmentSql =
    "CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, concept_rid TEXT NOT NULL, "
    "data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)) STRICT";
// The key is the identifier together with start, which lets one blob take several rows, one for
// each chunk. The end column is inclusive: a blob of 2 bytes has start 0 and end 1.
const std::string kBlobSql =
    "CREATE TABLE kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked INTEGER DEFAULT 0, start "
    "INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, PRIMARY "
    "KEY(identifier, start)) STRICT";
const std::string kCommitSql = "CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, "
                               "label TEXT, type INTEGER, target_id TEXT, data BLOB) STRICT";

void writeFile(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps line ends as given. The stream closes when the function returns, so the
    // bytes are written out before the caller opens the file. An empty string leaves a file of
    // zero length.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

TEST(StorageFiles, SchemaOfEachKind) {
    TempFolder folder;
    const auto flat = createFile(folder / "flat.db", true);
    // A primary key that is not an INTEGER rowid gets an automatic index, so there is one
    // sqlite_autoindex_ row per table, even for the keys of two and three columns.
    EXPECT_EQ(masterRows(flat),
              (std::vector<std::string>{
                  "table|kr_attachment|kr_attachment|" + kAttachmentSql,
                  "table|kr_blob|kr_blob|" + kBlobSql,
                  "table|kr_metadata|kr_metadata|" + kMetadataSql,
                  "index|sqlite_autoindex_kr_attachment_1|kr_attachment|NULL",
                  "index|sqlite_autoindex_kr_blob_1|kr_blob|NULL",
                  "index|sqlite_autoindex_kr_metadata_1|kr_metadata|NULL",
              }));
    const auto commits = createFile(folder / "commits.db", false);
    EXPECT_EQ(masterRows(commits),
              (std::vector<std::string>{
                  "table|kr_blob|kr_blob|" + kBlobSql,
                  "table|kr_commit|kr_commit|" + kCommitSql,
                  "table|kr_metadata|kr_metadata|" + kMetadataSql,
                  "index|sqlite_autoindex_kr_blob_1|kr_blob|NULL",
                  "index|sqlite_autoindex_kr_commit_1|kr_commit|NULL",
                  "index|sqlite_autoindex_kr_metadata_1|kr_metadata|NULL",
              }));
    // The connection that wrote flat.db is still open here. The check relies on createFile having
    // committed.
    EXPECT_TRUE(SQLite::isSQLite3(folder / "flat.db"));
}

// Python's own sqlite3 module, linked to another SQLite library, reads a
// file written here: its schema, a record, a document and a blob.
TEST(StorageFiles, PythonReadsAFileWrittenHere) {
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    TempFolder folder;
    const fs::path path = folder / "flat.db";
    {
        // The block drops this connection before Python opens the file.
        const auto connection = createFile(path, true);
        const UUId attachment = UUId::parse("11111111-2222-3333-4444-555555555555");
        // One UUID serves as the attachment and as both parts of the key, since the script reads
        // the only row without a WHERE.
        SQLiteTableAttachment::set(connection, attachment, {attachment, attachment}, Blob{1, 2, 3});
        SQLiteTableBlob::create(connection, KorvidTest::sampleBlobId(), BlobLayout(), Blob{4, 5});
    }
    const fs::path script = folder / "read.py";
    // The script joins the schema columns with the same bars as masterRows, so its lines can be
    // compared with the same constants. The list call turns the document's bytes into numbers,
    // printed as [1, 2, 3].
    writeFile(script, "import sqlite3, sys\n"
                      "c = sqlite3.connect(sys.argv[1])\n"
                      "for row in c.execute(\"SELECT type, name, tbl_name, coalesce(sql, 'NULL') FROM sqlite_master "
                      "ORDER BY name\"):\n"
                      "    print('|'.join(row))\n"
                      "print(c.execute(\"SELECT data FROM kr_metadata WHERE identifier='Version'\").fetchone()[0])\n"
                      "print(list(c.execute('SELECT data FROM kr_attachment').fetchone()[0]))\n"
                      "print(c.execute('SELECT identifier, layout, size, end, frozen, data FROM kr_blob').fetchone())\n");
    // Standard error is merged into the output, so a Python traceback shows up in the failed
    // comparison.
    const std::string output = KorvidTest::runCommand("/usr/bin/python3 " + script.string() + " " + path.string() + " 2>&1");
    // The blob of 2 bytes gives size 2, inclusive end 1 and frozen 1. The doubled backslashes
    // stand for the escapes that Python prints for a bytes value.
    EXPECT_EQ(output, "table|kr_attachment|kr_attachment|" + kAttachmentSql + "\n" +
                          "table|kr_blob|kr_blob|" + kBlobSql + "\n" + "table|kr_metadata|kr_metadata|" +
                          kMetadataSql + "\n" + "index|sqlite_autoindex_kr_attachment_1|kr_attachment|NULL\n" +
                          "index|sqlite_autoindex_kr_blob_1|kr_blob|NULL\n" +
                          "index|sqlite_autoindex_kr_metadata_1|kr_metadata|NULL\n" + "b'1.2'\n" + "[1, 2, 3]\n" +
                          "('" + KorvidTest::sampleBlobId().encoded() + "', 'uchar-1', 2, 1, 1, b'\\x04\\x05')\n");
}

TEST(StorageFiles, NotAnSQLiteFile) {
    TempFolder folder;
    writeFile(folder / "text.db", "this is a text file, long enough to fill a header and more\n");
    EXPECT_FALSE(SQLite::isSQLite3(folder / "text.db"));
    // SQLite opens a file lazily and notices a wrong header only when it first reads. An error at
    // this point therefore needs SQLiteHelper::open to read from the file itself.
    const Error e = caught([&] { SQLiteHelper::open(folder / "text.db", true); });
    EXPECT_EQ(e.domain(), "SQLiteErrors");
    EXPECT_EQ(e.code(), 30);
    EXPECT_NE(e.message().find("file is not a database"), std::string::npos) << e.message();

    // An empty file opens with no tables.
    writeFile(folder / "empty.db", "");
    // SQLite takes a file of zero length as a valid database without pages, so this is no error,
    // unlike the text file above.
    const auto empty = SQLiteHelper::open(folder / "empty.db", true);
    EXPECT_FALSE(SQLiteTableAttachment::hasTables(empty));
    EXPECT_FALSE(SQLiteTableCommit::hasTables(empty));
}

// A file cut short: every reader answers or raises an Error, never crashes.
TEST(StorageFiles, TruncatedFile) {
    TempFolder folder;
    const fs::path path = folder / "cut.db";
    {
        const auto connection = createFile(path, true);
        // One transaction around the 20 inserts spares a commit for each blob.
        connection->beginTransaction(TransactionMode::Deferred);
        for (uint8_t i = 1; i <= 20; ++i) {
            BlobId::Bytes bytes{};
            // Filling the id with the counter makes 20 distinct ids. With 5000 bytes each, the
            // blobs take at least 100,000 bytes, so half the file is still far more than the next
            // cut.
            bytes.fill(i);
            SQLiteTableBlob::create(connection, BlobId(bytes), BlobLayout(), Blob(5000, i));
        }
        connection->commit();
    }
    const auto full = fs::file_size(path);
    // The sizes must fall, because each pass cuts the file left by the one before and resize_file
    // would pad a larger size with zeros. With SQLite's default page of 4096 bytes, 4196 leaves
    // the first page and a piece of the second, and 100 leaves just the file header.
    for (uintmax_t size : {full / 2, uintmax_t(4096 + 100), uintmax_t(100)}) {
        SCOPED_TRACE(size);
        fs::resize_file(path, size);
        int errors = 0;
        // Only Error is counted. Any other exception leaves the lambda and fails the test.
        auto attempt = [&](const std::function<void()>& call) {
            try {
                call();
            } catch (const Error&) {
                ++errors;
            }
        };
        std::shared_ptr<SQLite> connection;
        attempt([&] { connection = SQLiteHelper::open(path, true); });
        // If open threw, the pointer is still null. Refusing the file at once is a valid answer,
        // so there is nothing more to read at this size.
        if (!connection)
            continue;
        attempt([&] { SQLiteHelper::definitions(connection); });
        attempt([&] { SQLiteHelper::checkVersion(connection, "Korvid.Caller", "open"); });
        // The first Error ends the whole loop, so this reader adds at most one to the count.
        attempt([&] {
            for (const BlobId& id : SQLiteTableBlob::ids(connection))
                SQLiteTableBlob::get(connection, id);
        });
        attempt([&] { SQLiteTableBlob::statistics(connection); });
        // A reader may still answer from the part that is left, but at least one of the four calls
        // after open has to notice the cut.
        EXPECT_GT(errors, 0);
    }
}

// Metadata whose definitions do not decode: an Error from the decoder,
// bounded by the decode budget, whatever the bytes.
TEST(StorageFiles, GarbledDefinitions) {
    TempFolder folder;
    const auto connection = createFile(folder / "a.db", true);
    auto definitions = Definitions::make();
    // One concept gives the encoding some content, so that half of it is a real truncation.
    definitions->createConcept(NameSpace(UUId::create(), "Shop"), "Customer", "");
    const Blob good = Definitions::encode(definitions, StreamBinaryCodec::instance());
    // The last entry is undamaged: it holds the same definitions written by another codec, so it
    // has to fail for its format alone.
    const std::vector<Blob> garbled = {
        Blob{},
        Blob(good.begin(), good.begin() + good.size() / 2),
        Blob(64, 0xff),
        KorvidTest::concat({Blob{0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}, Blob(16, 0)}),
        Definitions::encode(definitions, StreamTokenBinaryCodec::instance()),
    };
    for (std::size_t i = 0; i < garbled.size(); ++i) {
        SCOPED_TRACE(i);
        // This replaces just the one record; the rest of the metadata stays as createFile wrote
        // it.
        SQLiteTableMetadata::set(connection, "Definitions", garbled[i]);
        EXPECT_THROW(SQLiteHelper::definitions(connection), Error);
    }
    // The good bytes decode again on the same connection, which ties the errors above to the
    // garbled bytes and shows that they left the connection usable.
    SQLiteTableMetadata::set(connection, "Definitions", good);
    EXPECT_TRUE(SQLiteHelper::definitions(connection)->isEqual(definitions));
}

// A blob row that holds fewer bytes than its size says.
TEST(StorageFiles, BlobRowCutShort) {
    // The small chunk size has to be in place before the blobs are created, since it decides how
    // they are split into rows.
    const KorvidTest::ChunkSizeScope chunk(4);
    TempFolder folder;
    const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
    const BlobId whole = KorvidTest::sampleBlobId();
    SQLiteTableBlob::create(connection, whole, BlobLayout(), Blob{1, 2, 3, 4});
    BlobId::Bytes bytes{};
    bytes.fill(7);
    const BlobId chunked(bytes);
    // With chunks of 4, the 10 bytes take three rows, starting at 0, 4 and 8 and holding 4, 4 and
    // 2 bytes.
    SQLiteTableBlob::createZero(connection, chunked, BlobLayout(), 10);
    SQLiteTableBlob::freeze(connection, chunked);
    // Plain SQL changes the data behind the table class, so size, start and end keep their old
    // values. The condition start=0 matches the only row of the whole blob and the first row of
    // the chunked one.
    connection->exec("UPDATE kr_blob SET data=zeroblob(3) WHERE start=0");
    const int64_t wholeRow = *connection->rowId("kr_blob", "identifier", whole.encoded());
    // Three rows share this identifier. The messages below count on rowId giving the first of
    // them, the one that was cut.
    const int64_t chunkRow = *connection->rowId("kr_blob", "identifier", chunked.encoded());
    const std::string component = "Korvid.SQLiteTableBlob ";
    expectError(caught([&] { SQLiteTableBlob::get(connection, whole); }), component, "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(wholeRow) + " required 4, got 3 [get].");
    expectError(caught([&] { SQLiteTableBlob::datas(connection, {whole}); }), component, "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(wholeRow) + " required 4, got 3 [datas].");
    Blob buffer(10);
    // The one byte asked for lies within the 3 that are left, yet the read must fail: the row's
    // length is checked, not just the range.
    expectError(caught([&] { SQLiteTableBlob::read(connection, whole, buffer.data(), 1, 0); }), component,
                "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(wholeRow) + " required 4, got 3 [read].");
    // The 4 required is the first row's share of the blob, not the 10 bytes asked for.
    expectError(caught([&] { SQLiteTableBlob::read(connection, chunked, buffer.data(), 10, 0); }), component,
                "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(chunkRow) + " required 4, got 3 [read].");
    // blobRead works on a row directly, so the numbers change places: 3 is what the row holds and
    // 4 is the length the caller passed.
    expectError(caught([&] { SQLiteTableBlob::blobRead(connection, wholeRow, buffer.data(), 4); }), component,
                "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(wholeRow) + " required 3, got 4 [blobRead].");
    // The rows that are whole still read.
    SQLiteTableBlob::read(connection, chunked, buffer.data(), 6, 4);
    // Six bytes from offset 4 come from the rows at 4 and 8, as 4 + 2, and so pass by the cut row.
    // They are the zeros of createZero.
    EXPECT_EQ(Blob(buffer.begin(), buffer.begin() + 6), Blob(6, 0));
}

// Opt-in (KORVID_LARGE_TESTS=1): a real multi-chunk blob on disk with the
// real chunk size: 2,000,000,005 bytes, a write across the border of its
// two rows.
TEST(StorageLarge, RealChunkedBlobOnDisk) {
    const char* enabled = std::getenv("KORVID_LARGE_TESTS");
    // The null test must come first, because a std::string cannot be built from a null pointer.
    if (enabled == nullptr || std::string(enabled) != "1")
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to write a 2 GB blob";
    TempFolder folder;
    const auto connection = KorvidTest::databaseWithTables(folder / "large.db", false);
    BlobId::Bytes bytes{};
    bytes.fill(0x42);
    const BlobId id(bytes);
    const uint64_t size = 2000000005;
    connection->beginTransaction(TransactionMode::Deferred);
    ASSERT_TRUE(SQLiteTableBlob::createZero(connection, id, BlobLayout(), size));
    const Blob piece = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The piece covers offsets 1999999995 to 2000000004: five bytes end the first row, five fill
    // the second, and the last one is the final byte of the blob.
    SQLiteTableBlob::write(connection, id, piece.data(), piece.size(), 1999999995);
    ASSERT_TRUE(SQLiteTableBlob::freeze(connection, id));
    connection->commit();
    // Closing and opening again makes the checks below read from the file instead of this
    // connection's page cache.
    connection->close();
    connection->open(true);
    SQLiteStatement rows(connection->handle());
    rows.prepare("SELECT start, end, chunked, size FROM kr_blob WHERE identifier=? ORDER BY start");
    // SQLite counts parameters from 1 but result columns from 0.
    rows.bindText(1, id);
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt64(0), 0);
    EXPECT_EQ(rows.columnInt64(1), 1999999999);
    EXPECT_EQ(rows.columnInt64(2), 1);
    ASSERT_TRUE(rows.step());
    // The second row starts right after the first one's inclusive end and holds 5 bytes, yet its
    // size column gives the size of the whole blob.
    EXPECT_EQ(rows.columnInt64(0), 2000000000);
    EXPECT_EQ(rows.columnInt64(1), 2000000004);
    EXPECT_EQ(rows.columnInt64(3), 2000000005);
    EXPECT_FALSE(rows.step());
    Blob back(11);
    // The read starts one byte before the piece, so it crosses the same border and begins with a
    // zero from createZero.
    SQLiteTableBlob::read(connection, id, back.data(), back.size(), 1999999994);
    EXPECT_EQ(back, (Blob{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const auto info = SQLiteTableBlob::info(connection, id);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->chunked());
    EXPECT_EQ(info->size(), size);
    // The blob is the only one in the file and must count once, though it takes two rows.
    EXPECT_EQ(SQLiteTableBlob::statistics(connection)->totalSize(), size);
    const std::string tooLarge =
        "the blob " + id.encoded() + " exceeded 2GB and require the BlobStream|BlobIO API [get].";
    // get would return the whole blob in memory and must refuse this one, while read, as used
    // above, takes just a range.
    expectError(caught([&] { SQLiteTableBlob::get(connection, id); }), "Korvid.SQLiteTableBlob ",
                "SQLiteTableBlobErrors", 20, tooLarge);
}

} // namespace KORVID_UNITY_ID
