// Tests of database files: hostile files refused, and the schema as Python's sqlite3 sees it.
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::instance;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// A shop database with a few documents and blobs, closed.
void writeShopFile(const fs::path& path, const KorvidTest::Shop& shop) {
    const auto database = KorvidTest::shopDatabase(path, shop);
    database->beginTransaction(TransactionMode::Deferred);
    // Every blob is filled with its own number. With equal bytes all twenty would share one id and
    // the table would hold a single blob row.
    for (uint8_t i = 1; i <= 20; ++i) {
        const BlobId picture = database->createBlob(BlobLayout(), Blob(5000, i));
        database->set(shop.orders, shop.orders->createKey(instance(i)),
                      KorvidTest::orderOf(shop, "order " + std::to_string(i), i, picture));
    }
    database->commit();
}

// Opens the file and reads everything in it; the first Error is returned.
std::optional<Error> readEverything(const fs::path& path, const KorvidTest::Shop& shop) {
    // Opening is inside the try, because some damage is found by open and other damage only when a
    // record is read. Anything thrown that is not an Error escapes and fails the test.
    try {
        const auto database = Database::open(path, true);
        const auto keys = database->keys(shop.orders);
        for (const auto& key : keys->elements())
            database->get(shop.orders, ValueKey::cast(key));
        // Each blob is read twice: into a buffer sized from its info, and through blob(), which
        // returns the bytes itself. Damage has to be noticed on one of these ways.
        for (const BlobId& id : database->blobIds()) {
            const auto info = database->blobInfo(id);
            Blob bytes(info->size());
            database->readBlob(id, bytes.data(), bytes.size(), 0);
            database->blob(id);
        }
        database->blobStatistics();
        database->uuid();
        // No value means that everything was read without an error. For a damaged file that is a
        // test failure, since the damage went unnoticed.
        return std::nullopt;
    } catch (const Error& e) {
        return e;
    }
}

} // namespace

// Hostile files: each an Error naming the problem, never a crash.
TEST(DatabaseFiles, HostileFiles) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    const std::string component = "Korvid.DatabaseSQLite";

    // The temporary stream closes at the end of the statement, so the text is on disk before open
    // looks at it.
    std::ofstream(folder / "text.db") << "this is a text file, long enough to fill an SQLite header and more\n";
    const Error notSQLite = caught([&] { Database::open(folder / "text.db", false); });
    EXPECT_EQ(notSQLite.domain(), "SQLiteErrors");
    EXPECT_EQ(notSQLite.code(), 30);
    // SQLite's own phrase is searched for, so the wording around it may change.
    EXPECT_NE(notSQLite.message().find("file is not a database"), std::string::npos) << notSQLite.message();

    // To SQLite a file of no bytes is a valid database without tables. The refusal therefore comes
    // from the schema check and not from SQLite, unlike the text file above.
    std::ofstream(folder / "empty.db").close();
    expectError(caught([&] { Database::open(folder / "empty.db", false); }), component,
                "SQLiteTableAttachmentErrors", 0,
                "The SQL schema of " + (folder / "empty.db").native() + " is not compatible with attachments [open].");

    // Stored records garbled one at a time.
    struct Record {
        std::string identifier;
        Blob bytes;
        // The domain is compared only when one is given. For the other records it is enough that
        // some Error with a message comes back.
        std::string domain;
    };
    // One record is damaged per run. The version with a trailing space must fail, which shows that
    // the version is compared exactly and not trimmed.
    const std::vector<Record> records = {
        {"Version", StringHelper::toBytes("1.2 "), "DatabaseErrors"},
        {"Definitions", Blob(64, 0xff), ""},
        {"Definitions", Blob{}, ""},
        {"Definitions", KorvidTest::concat({Blob{0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}, Blob(16, 0)}), ""},
        {"CodecName", StringHelper::toBytes("NoSuchCodec"), "SQLiteErrors"},
        {"UUID", StringHelper::toBytes("not a uuid"), ""},
    };
    for (const Record& record : records) {
        // The size is part of the trace because several records share the identifier Definitions.
        SCOPED_TRACE(record.identifier + " " + std::to_string(record.bytes.size()));
        const fs::path path = folder / "record.db";
        // Starts again from an intact file, so that the error found can only come from the record
        // under test.
        fs::remove(path);
        writeShopFile(path, shop);
        // Goes through a plain connection, past the checks of Database. The temporary connection
        // is released at the end of the statement, before the file is read.
        SQLiteTableMetadata::set(SQLiteHelper::open(path, false), record.identifier, record.bytes);
        const auto error = readEverything(path, shop);
        ASSERT_TRUE(error.has_value());
        if (!record.domain.empty()) {
            EXPECT_EQ(error->domain(), record.domain);
        }
        EXPECT_FALSE(error->message().empty());
    }
    {
        const fs::path path = folder / "record.db";
        fs::remove(path);
        writeShopFile(path, shop);
        // Here the record is absent, not garbled. The error must name the missing record instead
        // of treating it as empty.
        SQLiteTableMetadata::del(SQLiteHelper::open(path, false), "Definitions");
        expectError(*readEverything(path, shop), "Korvid.SQLiteHelper", "SQLiteTableMetadataErrors", 0,
                    "Metadata Definitions is missing.");
    }

    // A blob row cut short.
    {
        const fs::path path = folder / "short.db";
        writeShopFile(path, shop);
        auto connection = SQLiteHelper::open(path, false);
        // Only the data shrinks; the size column still says 5000. Reading compares the two, which
        // gives required 5000, got 10, and names the row.
        connection->exec("UPDATE kr_blob SET data=zeroblob(10) WHERE rowid=3");
        const auto error = readEverything(path, shop);
        ASSERT_TRUE(error.has_value());
        expectError(*error, "Korvid.SQLiteTableBlob ", "SQLiteErrors", 40,
                    "Blob size mismatch for rowId 3 required 5000, got 10 [read].");
    }

    // A file cut short, at several lengths: opened or refused, read or
    // refused, never a crash.
    const fs::path whole = folder / "whole.db";
    writeShopFile(whole, shop);
    const auto full = fs::file_size(whole);
    // The casts give the list one element type, which its deduction needs. The cuts go from the
    // last 4096 bytes missing down to 100 bytes, the length of an SQLite file header.
    for (uintmax_t size : {full - 4096, full / 2, uintmax_t(4096 * 3), uintmax_t(4096 + 100), uintmax_t(100)}) {
        SCOPED_TRACE(size);
        // The size is part of the name because copy_file fails when the destination exists.
        const fs::path path = folder / ("cut" + std::to_string(size) + ".db");
        fs::copy_file(whole, path);
        fs::resize_file(path, size);
        const auto error = readEverything(path, shop);
        // Even the mildest cut has to be noticed somewhere between opening and the last read.
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->message().empty());
    }
}

// The schema of a new file, as SQLite lists it and as Python's own sqlite3
// module (another SQLite library) reads it, with a document and a blob.
TEST(DatabaseFiles, SchemaSeenByPython) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    const fs::path path = folder / "shop.db";
    writeShopFile(path, shop);
    // The first six lines are the schema ordered by name, the last two are metadata names and
    // their values. The C++ loop compares the schema lines, the Python script prints all eight.
    const std::vector<std::string> expected = {
        "table|kr_attachment|kr_attachment|CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id "
        "TEXT NOT NULL, concept_rid TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, "
        "concept_rid)) STRICT",
        "table|kr_blob|kr_blob|CREATE TABLE kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked "
        "INTEGER DEFAULT 0, start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER DEFAULT 1, stream INTEGER "
        "DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start)) STRICT",
        "table|kr_metadata|kr_metadata|CREATE TABLE kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT",
        "index|sqlite_autoindex_kr_attachment_1|kr_attachment|NULL",
        "index|sqlite_autoindex_kr_blob_1|kr_blob|NULL",
        "index|sqlite_autoindex_kr_metadata_1|kr_metadata|NULL",
        "CodecName|DefinitionsHexDigest|Documentation|Version",
        "StreamBinary|" + shop.definitions->hexDigest() + "|not documented.|1.2",
    };
    const auto database = Database::open(path, true);
    {
        SQLiteStatement statement(KorvidTest::connectionOf(database)->handle());
        // SQLite keeps no SQL text for its automatic indexes. coalesce turns that null into the
        // word NULL, which can be compared here and joined in Python.
        statement.prepare("SELECT type, name, tbl_name, coalesce(sql, 'NULL') FROM sqlite_master ORDER BY name");
        // A seventh schema row would be compared with the metadata line that follows and fail, so
        // an added table or index has to be entered in expected.
        for (std::size_t i = 0; statement.step(); ++i)
            EXPECT_EQ(statement.columnText(0) + "|" + statement.columnText(1) + "|" + statement.columnText(2) + "|" +
                          statement.columnText(3),
                      expected.at(i));
    }
    // The exact set of records: a new one must be added here. UUID and Definitions are checked by
    // name alone, since the script prints the values of the other four.
    EXPECT_EQ(SQLiteTableMetadata::ids(KorvidTest::connectionOf(database)),
              (std::set<std::string>{"CodecName", "Definitions", "DefinitionsHexDigest", "Documentation", "UUID",
                                     "Version"}));
    // Skipping comes after the C++ checks, so these still count on a machine without Python.
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    const fs::path script = folder / "read.py";
    // The script prints in the order of expected, then one line each for the documents, the blobs
    // and the integrity check. Changing the order here means changing the lines built below.
    std::ofstream(script) << "import sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1])\n"
                             "for row in c.execute(\"SELECT type, name, tbl_name, coalesce(sql, 'NULL') FROM "
                             "sqlite_master ORDER BY name\"):\n"
                             "    print('|'.join(row))\n"
                             "keys = ['CodecName', 'DefinitionsHexDigest', 'Documentation', 'Version']\n"
                             "print('|'.join(keys))\n"
                             "print('|'.join(c.execute('SELECT data FROM kr_metadata WHERE identifier=?', (k,))"
                             ".fetchone()[0].decode() for k in keys))\n"
                             "print(c.execute('SELECT COUNT(*), SUM(length(data)) FROM kr_attachment').fetchone())\n"
                             "print(c.execute('SELECT COUNT(*), SUM(size), SUM(length(data)), MIN(frozen) FROM "
                             "kr_blob').fetchone())\n"
                             "print(c.execute('PRAGMA integrity_check').fetchone()[0])\n";
    std::string lines;
    for (const std::string& line : expected)
        lines += line + "\n";
    // The encoded size of the documents is measured, not written down as a number. What is tested
    // is that both SQLite libraries see the same total.
    const auto documentBytes = KorvidTest::count(database, "SELECT SUM(length(data)) FROM kr_attachment");
    // 20 blobs of 5000 bytes make 100000, once from the size column and once from the real data
    // length. The final 1 is the smallest frozen flag, so every blob is frozen.
    lines += "(20, " + std::to_string(documentBytes) + ")\n(20, 100000, 100000, 1)\nok\n";
    // With 2>&1 a Python traceback becomes part of the compared text and shows up in the failure
    // message.
    EXPECT_EQ(KorvidTest::runCommand("/usr/bin/python3 " + script.string() + " " + path.string() + " 2>&1"), lines);
}

} // namespace KORVID_UNITY_ID
