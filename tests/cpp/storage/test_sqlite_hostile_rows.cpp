// Files whose stored rows break what their tables hold: each read refuses
// the row with the corrupted-row error, naming table and column, under the
// component of the table class that read it.
#include "Korvid_Attachment.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Error.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace KORVID_UNITY_ID {

using KorvidTest::caught;
using KorvidTest::scalar;

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

// Part of what a blob id is made from, so the same layout has to go to BlobId and to the call that
// stores the blob; another layout at either place could leave the test looking up an id the file
// does not hold.
const BlobLayout kBytes(BlobLayout::DataType::UChar, 1);

// What a hostile file may hold and the library's own writes never make:
// the tables' declarations lose STRICT and NOT NULL, then `sql` runs.
void damage(const std::filesystem::path& path, const std::string& sql) {
    const auto connection = SQLite::make(path);
    connection->open(false);
    // The connection keeps its schema shut; a hostile author's tool does not.
    sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    // Stored rows can only break their types once the declarations allow it. STRICT refuses a TEXT
    // in an INTEGER column, and in a STRICT table the primary key columns refuse NULL even where
    // NOT NULL is not written. The blank before each word belongs to the pattern, so "identifier
    // TEXT NOT NULL" becomes "identifier TEXT".
    connection->exec("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(replace(sql, ' STRICT', ''), "
                     "' NOT NULL', '') WHERE type='table'; PRAGMA writable_schema=OFF");
    // Editing sqlite_master does not change the declarations this connection has already parsed.
    // Without the close and the second open, `sql` would still run against the strict tables and
    // be refused there.
    connection->close();
    connection->open(false);
    // Column affinity still applies to what is stored, but it converts only what it can: 'seven'
    // in an INTEGER column stays TEXT, 0.5 stays REAL and x'0102' stays BLOB. The reads therefore
    // meet the very types their messages name.
    connection->exec(sql);
}

// One way to break a stored row and the error it must cause. `name` is both the trace and the file
// name of the copy, so it has to be unique within its test and valid as a file name. `read` opens
// the file itself and has to reach the broken column.
struct HostileRow {
    const char* name;
    std::string sql;
    std::function<void(const std::filesystem::path&)> read;
    std::string component;
    std::string message;
};

// Damages a copy of its own for each case, so no case sees the rows another one broke. `pristine`
// has to be committed and no longer written to when this runs. copy_file throws if the target
// exists, which is how a repeated case name shows up.
void expectRefused(const TempFolder& folder, const std::filesystem::path& pristine, const HostileRow& row) {
    SCOPED_TRACE(row.name);
    const auto path = folder / (std::string(row.name) + ".db");
    std::filesystem::copy_file(pristine, path);
    damage(path, row.sql);
    // Only the read runs inside caught(). The copy and the damage stay outside, so an error while
    // preparing the file is not taken for the refusal the case expects.
    const Error e = caught([&] { row.read(path); });
    EXPECT_EQ(e.component(), row.component);
    EXPECT_EQ(e.domain(), "SQLiteErrors");
    // The domain and the code are the same for all corrupted rows; the component and the message
    // tell the cases apart. The message is printed with a wrong code because it says which other
    // error came instead.
    EXPECT_EQ(e.code(), 41) << e.message();
    EXPECT_EQ(e.message(), row.message);
}

// The table that read the row names itself; a payload that is no blob is
// refused by the blob handle.
const std::string kBlobTable = "Korvid.SQLiteTableBlob ";
// Components are compared as whole strings, so letter case counts here, and so does the blank that
// ends kBlobTable.
const std::string kMetadataTable = "Korvid.SQliteTableMetadata";
const std::string kAttachmentTable = "Korvid.SQLiteTableAttachment";
const std::string kCommitTable = "Korvid.SQLiteTableCommit";
const std::string kBlob = "Korvid.SQLiteBlob";

} // namespace

TEST(StorageHostileRows, FlatDatabaseRowsAreCheckedLikeOutsideInput) {
    TempFolder folder;
    const auto pristine = folder / "pristine.db";
    const Blob bytes{1, 2, 3, 4, 5, 6, 7};
    // Computed here from layout and content, without asking the database. It must equal the id
    // createBlob stores under, or the reads by id below would find no row and never reach the
    // damaged column.
    const BlobId blobId(kBytes, bytes);
    {
        // The block gives up the database before the file is copied, so the copies start from a
        // finished file that this test no longer holds open.
        const auto database = Database::create(pristine, "");
        database->beginTransaction(TransactionMode::Immediate);
        database->createBlob(kBytes, bytes);
        database->commit();
    }
    const std::string digits = "'" + blobId.encoded() + "'";
    auto open = [](const std::filesystem::path& path) { return Database::open(path, true); };
    // 4294967297 is 2^32 + 1; cut to 32 bits it would read as 1, an ordinary flag, so the range
    // has to be checked before narrowing. SUM over the text 'x' yields 0.0, a REAL, and a computed
    // column has no source table, hence the "?" in that message. The metadata cases rely on
    // create() having stored a 'Documentation' row, since their UPDATE changes nothing without it.
    const HostileRow rows[] = {
        {"blob id NULL", "UPDATE kr_blob SET identifier=NULL", [&](const auto& p) { open(p)->blobIds(); }, kBlobTable,
         "Corrupted row in kr_blob: column identifier holds NULL, TEXT required."},
        {"blob id a blob", "UPDATE kr_blob SET identifier=x'0102'", [&](const auto& p) { open(p)->blobIds(); },
         kBlobTable, "Corrupted row in kr_blob: column identifier holds BLOB, TEXT required."},
        {"layout NULL", "UPDATE kr_blob SET layout=NULL", [&](const auto& p) { open(p)->blobInfo(blobId); },
         kBlobTable, "Corrupted row in kr_blob: column layout holds NULL, TEXT required."},
        {"size a text", "UPDATE kr_blob SET size='seven'", [&](const auto& p) { open(p)->blobInfo(blobId); },
         kBlobTable,
         "Corrupted row in kr_blob: column size holds TEXT, INTEGER required."},
        {"size NULL in a read", "UPDATE kr_blob SET size=NULL",
         [&](const auto& p) {
             // The request fits the seven-byte blob and the one-byte buffer, so the NULL size is
             // the only thing left to refuse.
             uint8_t byte = 0;
             open(p)->readBlob(blobId, &byte, 1, 0);
         },
         kBlobTable, "Corrupted row in kr_blob: column size holds NULL, INTEGER required."},
        {"chunked a real", "UPDATE kr_blob SET chunked=0.5", [&](const auto& p) { open(p)->blob(blobId); },
         kBlobTable, "Corrupted row in kr_blob: column chunked holds REAL, INTEGER required."},
        {"frozen NULL", "UPDATE kr_blob SET frozen=NULL", [&](const auto& p) { open(p)->blob(blobId); }, kBlobTable,
         "Corrupted row in kr_blob: column frozen holds NULL, INTEGER required."},
        {"frozen above 32 bits", "UPDATE kr_blob SET frozen=4294967297", [&](const auto& p) { open(p)->blob(blobId); },
         kBlobTable, "Corrupted row in kr_blob: column frozen holds 4294967297, a 32-bit INTEGER required."},
        {"blob data NULL", "UPDATE kr_blob SET data=NULL", [&](const auto& p) { open(p)->blob(blobId); }, kBlob,
         "Corrupted row in kr_blob: column data holds NULL, BLOB required."},
        {"blob data a number", "UPDATE kr_blob SET data=5", [&](const auto& p) { open(p)->blob(blobId); }, kBlob,
         "Corrupted row in kr_blob: column data holds INTEGER, BLOB required."},
        {"statistics over a text size", "UPDATE kr_blob SET size='x'",
         [&](const auto& p) { open(p)->blobStatistics(); }, kBlobTable,
         "Corrupted row in ?: column SUM(size) holds REAL, INTEGER required."},
        {"documentation NULL", "UPDATE kr_metadata SET data=NULL WHERE identifier='Documentation'",
         [&](const auto& p) { open(p)->documentation(); }, kBlob,
         "Corrupted row in kr_metadata: column data holds NULL, BLOB required."},
        {"metadata id NULL", "UPDATE kr_metadata SET identifier=NULL WHERE identifier='Documentation'",
         [&](const auto& p) { SQLiteTableMetadata::ids(SQLiteHelper::open(p, true)); }, kMetadataTable,
         "Corrupted row in kr_metadata: column identifier holds NULL, TEXT required."},
    };
    for (const auto& row : rows)
        expectRefused(folder, pristine, row);
}

TEST(StorageHostileRows, DocumentRowsAreCheckedLikeOutsideInput) {
    TempFolder folder;
    const auto pristine = folder / "pristine.db";
    const KorvidTest::Shop shop = KorvidTest::makeShop();
    {
        const auto database = KorvidTest::shopDatabase(pristine, shop);
        database->beginTransaction(TransactionMode::Immediate);
        database->set(shop.orders, shop.orders->createKey(KorvidTest::instance(1)),
                      KorvidTest::orderOf(shop, "one", 1));
        database->commit();
    }
    // The result is dropped because only the error matters. Listing the keys needs the id columns,
    // so the damaged document has a case of its own that fetches it.
    auto keys = [&](const std::filesystem::path& path) { Database::open(path, true)->keys(shop.orders); };
    const HostileRow rows[] = {
        {"instance id NULL", "UPDATE kr_attachment SET instance_id=NULL", keys, kAttachmentTable,
         "Corrupted row in kr_attachment: column instance_id holds NULL, TEXT required."},
        {"concept a blob", "UPDATE kr_attachment SET concept_rid=x'00'", keys, kAttachmentTable,
         "Corrupted row in kr_attachment: column concept_rid holds BLOB, TEXT required."},
        {"document NULL", "UPDATE kr_attachment SET data=NULL",
         [&](const auto& p) {
             // Builds the key anew from the same instance number as the stored document. A key
             // that differed would match no row, and the NULL in data would go unread.
             Database::open(p, true)->get(shop.orders, shop.orders->createKey(KorvidTest::instance(1)));
         },
         kBlob, "Corrupted row in kr_attachment: column data holds NULL, BLOB required."},
    };
    for (const auto& row : rows)
        expectRefused(folder, pristine, row);
}

TEST(StorageHostileRows, CommitRowsAreCheckedLikeOutsideInput) {
    TempFolder folder;
    const auto pristine = folder / "pristine.db";
    // Declared outside the block because the readers below look the commit up by this id after the
    // database that stored it is gone.
    CommitId commitId;
    {
        const auto database = CommitDatabaseSQLite::create(pristine, "");
        CommitId::Bytes bytes{};
        bytes[19] = 1;
        commitId = CommitId(bytes);
        // A row of the table itself: the storage refuses data that does not decode.
        SQLiteTableCommit::createCommitData(
            database->sqlite(),
            CommitData::make(CommitHeader::make(commitId, CommitId(), "first", CommitType::Mutations, CommitId(), 12.5),
                             Blob{1, 2, 3}));
    }
    auto open = [](const std::filesystem::path& path) { return CommitDatabaseSQLite::open(path, true); };
    auto header = [&](const std::filesystem::path& path) { open(path)->commitHeader(commitId); };
    auto data = [&](const std::filesystem::path& path) { open(path)->commitData(commitId); };
    // The cases are spread over the single-commit readers, the id list, the heads and
    // commitDataAll, so that each of these meets a broken column. 4294967296 is 2^32, which would
    // become 0 if it were cut to 32 bits, a value that looks like a normal type.
    const HostileRow rows[] = {
        {"commit id NULL", "UPDATE kr_commit SET commit_id=NULL", [&](const auto& p) { open(p)->commitIds(); },
         kCommitTable, "Corrupted row in kr_commit: column commit_id holds NULL, TEXT required."},
        {"parent NULL", "UPDATE kr_commit SET parent_id=NULL", header, kCommitTable,
         "Corrupted row in kr_commit: column parent_id holds NULL, TEXT required."},
        {"parent NULL among the heads", "UPDATE kr_commit SET parent_id=NULL",
         [&](const auto& p) { open(p)->headCommitIds(); }, kCommitTable,
         "Corrupted row in kr_commit: column parent_id holds NULL, TEXT required."},
        {"timestamp a text", "UPDATE kr_commit SET timestamp='noon'", header, kCommitTable,
         "Corrupted row in kr_commit: column timestamp holds TEXT, REAL required."},
        {"label NULL", "UPDATE kr_commit SET label=NULL", data, kCommitTable,
         "Corrupted row in kr_commit: column label holds NULL, TEXT required."},
        {"type NULL", "UPDATE kr_commit SET type=NULL", header, kCommitTable,
         "Corrupted row in kr_commit: column type holds NULL, INTEGER required."},
        {"type above 32 bits", "UPDATE kr_commit SET type=4294967296", data, kCommitTable,
         "Corrupted row in kr_commit: column type holds 4294967296, a 32-bit INTEGER required."},
        {"target NULL", "UPDATE kr_commit SET target_id=NULL", [&](const auto& p) { open(p)->commitDataAll(); },
         kCommitTable, "Corrupted row in kr_commit: column target_id holds NULL, TEXT required."},
        {"data NULL", "UPDATE kr_commit SET data=NULL", data, kBlob,
         "Corrupted row in kr_commit: column data holds NULL, BLOB required."},
    };
    for (const auto& row : rows)
        expectRefused(folder, pristine, row);

    // A type outside the four is no broken row: it is read as it is, by
    // every reader of the header.
    for (const int32_t type : {4, 9, -1, 2147483647}) {
        // The four values fit in 32 bits, 2147483647 being the largest that does, so they pass the
        // range check that refuses 4294967296 above.
        SCOPED_TRACE(type);
        const auto path = folder / ("type" + std::to_string(type) + ".db");
        std::filesystem::copy_file(pristine, path);
        damage(path, "UPDATE kr_commit SET type=" + std::to_string(type));
        const auto database = open(path);
        // Compared as integers, since the value read need not match any named enumerator.
        EXPECT_EQ(static_cast<int32_t>(database->commitHeader(commitId)->commitType()), type);
        EXPECT_EQ(static_cast<int32_t>(database->commitData(commitId)->header()->commitType()), type);
        const auto all = database->commitDataAll();
        // Has to stop the test on failure: front() on an empty result would be undefined.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(all.front()->header()->commitType()), type);
        // No other commit names this one as its parent, so it is the only head, whatever its type.
        EXPECT_EQ(database->headCommitIds(), std::set<CommitId>{commitId});
    }
}

// A file whose tables drop some rows by a constraint, which an INSERT OR
// IGNORE meets silently: such an insert is refused, never answered as a row
// stored already, and a row that is stored still answers so.
TEST(StorageHostileRows, AnInsertThatStoredNoRowIsRefused) {
    TempFolder folder;
    // Works on a bare SQLite connection and calls the table classes directly, because Database and
    // CommitDatabase refuse at open a korvid table that carries a CHECK.
    const auto connection = SQLite::make(folder / "refusing.db");
    connection->create(false);
    // The two CHECKs choose what is dropped: a commit labelled 'dropped' and a blob of size 5.
    // Other rows are stored as usual, so the same tables serve both halves of the test.
    connection->exec("CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, label TEXT, "
                     "type INTEGER, target_id TEXT, data BLOB, CHECK (label <> 'dropped')) STRICT; "
                     "CREATE TABLE kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked INTEGER "
                     "DEFAULT 0, start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER DEFAULT 1, stream "
                     "INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start), CHECK (size <> 5)) STRICT");
    // The id comes from the length of the label: "dropped" gives 7 and "kept" gives 4. Another
    // label of either length would collide with that commit's id.
    const auto commitData = [](const std::string& label) {
        CommitId::Bytes bytes{};
        bytes[0] = static_cast<uint8_t>(label.size());
        return CommitData::make(CommitHeader::make(CommitId(bytes), CommitId(), label, CommitType::Mutations,
                                                   CommitId(), 1.0),
                                Blob{1, 2});
    };
    const Blob dropped = {1, 2, 3, 4, 5};
    const Blob kept = {1, 2, 3};
    struct Case {
        const char* name;
        std::function<bool()> write;
        const char* table;
        std::string component;
    };
    // The blob and the reservation can share one id, because neither may leave a row behind. The
    // reservation passes its size of 5 directly and so fails the same CHECK as the five bytes.
    const Case refused[] = {
        {"commit", [&] { return SQLiteTableCommit::createCommitData(connection, commitData("dropped")); },
         "kr_commit", kCommitTable},
        {"blob", [&] { return SQLiteTableBlob::create(connection, BlobId(kBytes, dropped), kBytes, dropped); },
         "kr_blob", kBlobTable},
        {"reservation", [&] { return SQLiteTableBlob::createZero(connection, BlobId(kBytes, dropped), kBytes, 5); },
         "kr_blob", kBlobTable},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const Error e = caught([&] { c.write(); });
        EXPECT_EQ(e.component(), c.component);
        EXPECT_EQ(e.domain(), "SQLiteErrors");
        EXPECT_EQ(e.code(), 30);
        EXPECT_EQ(e.message(), std::string("SQLite function step failed with error no row was stored in ") + c.table +
                                   ".");
        // The cases share one connection, so a refused write must not leave its transaction open
        // for the next one to run into.
        EXPECT_FALSE(connection->inTransaction());
    }
    EXPECT_EQ(scalar(connection, "SELECT (SELECT COUNT(*) FROM kr_commit) + (SELECT COUNT(*) FROM kr_blob)"),
              0);
    // The table and component stay empty because no error is expected. The reservation takes the
    // id of another blob, Blob{9}; with the id of `kept` its first write would already find a row.
    const Case stored[] = {
        {"commit", [&] { return SQLiteTableCommit::createCommitData(connection, commitData("kept")); }, "", ""},
        {"blob", [&] { return SQLiteTableBlob::create(connection, BlobId(kBytes, kept), kBytes, kept); }, "", ""},
        {"reservation", [&] { return SQLiteTableBlob::createZero(connection, BlobId(kBytes, Blob{9}), kBytes, 1); },
         "", ""},
    };
    for (const Case& c : stored) {
        SCOPED_TRACE(c.name);
        // The order matters: the first call stores the row and answers true, the second finds it
        // and answers false. INSERT OR IGNORE adds nothing both for a duplicate and for a row a
        // CHECK drops, so this pins down that only the latter is an error.
        EXPECT_TRUE(c.write());
        EXPECT_FALSE(c.write());
    }
}

} // namespace KORVID_UNITY_ID
