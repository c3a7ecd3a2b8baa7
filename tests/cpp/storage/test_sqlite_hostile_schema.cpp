// A file whose korvid tables carry what would run inside korvid's inserts (a
// CHECK, a DEFAULT, a generated or extra column, an index on an expression
// or with a WHERE clause) is refused at every open, before anything of
// korvid's writes meets them; plain indexes and tables of the file's own,
// and every file earlier versions wrote, open as before.
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_Error.h"
#include "Korvid_SQLite.h"

#include "Korvid_TestPaths.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using KorvidTest::caught;
using KorvidTest::TempFolder;

using namespace Korvid;

namespace {

const BlobLayout kBytes(BlobLayout::DataType::UChar, 1);

// The declaration korvid writes, for a table remade with something more.
const std::string kCommitColumns =
    "commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, label TEXT, type INTEGER, target_id TEXT, data BLOB";

// The table declared anew, its rows kept.
std::string remade(const std::string& table, const std::string& declaration) {
    return "CREATE TABLE kr_copy AS SELECT * FROM " + table + "; DROP TABLE " + table + "; CREATE TABLE " + table +
           " (" + declaration + ") STRICT; INSERT INTO " + table + " SELECT * FROM kr_copy; DROP TABLE kr_copy";
}

// SQL run on the file by a connection of the storage layer, which checks no
// schema, its schema writable as a hostile author's tool has it.
void run(const std::filesystem::path& path, const std::string& sql) {
    const auto connection = SQLite::make(path);
    connection->open(false);
    sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    connection->exec(sql);
}

// Rows of the schema table retyped in upper case, which SQLite reads alike.
std::string retyped(const std::string& name) {
    return "; PRAGMA writable_schema=ON; UPDATE sqlite_master SET type=upper(type) WHERE name='" + name +
           "'; PRAGMA writable_schema=OFF";
}

enum Kinds { Flat = 1, Commits = 2, Both = 3 };

struct Kind {
    Kinds kind;
    const char* name;
    std::function<void(const std::filesystem::path&)> create;
    std::function<void(const std::filesystem::path&, bool)> open;
    // A write through the opened file.
    std::function<void(const std::filesystem::path&)> write;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {Flat, "flat", [](const auto& path) { Database::create(path, "")->close(); },
         [](const auto& path, bool readOnly) { Database::open(path, readOnly)->close(); },
         [](const auto& path) {
             const auto database = Database::open(path, false);
             database->beginTransaction(TransactionMode::Immediate);
             database->createBlob(kBytes, Blob{1, 2, 3});
             database->commit();
             EXPECT_EQ(database->blobIds().size(), 1u);
         }},
        {Commits, "commits", [](const auto& path) { CommitDatabase::create(path, "")->close(); },
         [](const auto& path, bool readOnly) { CommitDatabase::open(path, readOnly)->close(); },
         [](const auto& path) {
             const auto database = CommitDatabase::open(path, false);
             database->createBlob(kBytes, Blob{1, 2, 3});
             EXPECT_EQ(database->blobIds().size(), 1u);
         }},
    };
    return all;
}

// Each case's SQL run on a copy of a new file of every kind the case names,
// then `check` of that copy.
template <class Case>
void onEveryKind(const std::vector<Case>& cases,
                 const std::function<void(const Kind&, const Case&, const std::filesystem::path&)>& check) {
    TempFolder folder;
    for (const Kind& kind : kinds()) {
        const auto pristine = folder / (std::string(kind.name) + ".db");
        kind.create(pristine);
        for (const Case& c : cases) {
            if ((c.kinds & kind.kind) == 0)
                continue;
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const auto path = folder / (std::string(kind.name) + " " + c.name + ".db");
            std::filesystem::copy_file(pristine, path);
            if (!c.sql.empty())
                run(path, c.sql);
            check(kind, c, path);
        }
    }
}

} // namespace

TEST(StorageHostileSchema, AFileWhoseTablesRunExpressionsIsRefusedAtEveryOpen) {
    struct Case {
        const char* name;
        Kinds kinds;
        std::string sql;
        // The table as the file names it, and what the refusal says was found.
        std::string table;
        std::string found;
    };
    const std::vector<Case> cases = {
        {"CHECK on the table", Commits,
         remade("kr_commit", kCommitColumns + ", CHECK (length(hex(zeroblob(64))) > 0 AND label <> '')"), "kr_commit",
         "a CHECK constraint"},
        {"CHECK on a column", Both,
         remade("kr_blob", "identifier TEXT, layout TEXT, size INTEGER DEFAULT 0 CHECK (length(zeroblob(64)) > 0), "
                           "chunked INTEGER DEFAULT 0, start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen "
                           "INTEGER DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start)"),
         "kr_blob", "a CHECK constraint"},
        {"CHECK in mixed case after a comment", Both,
         remade("kr_metadata", "identifier TEXT PRIMARY KEY, data BLOB /* ) */ ,cHeCk(length(data) >= 0)"),
         "kr_metadata", "a CHECK constraint"},
        {"CHECK on the streams' table", Both,
         "CREATE TABLE kr_stream (identifier TEXT PRIMARY KEY, owner INTEGER NOT NULL CHECK (owner >= 0)) STRICT",
         "kr_stream", "a CHECK constraint"},
        {"DEFAULT other than korvid's", Both,
         remade("kr_blob", "identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked INTEGER DEFAULT "
                           "(length(zeroblob(64))), start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER "
                           "DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start)"),
         "kr_blob", "a DEFAULT of its own on column chunked"},
        {"DEFAULT where korvid declares none", Commits,
         remade("kr_commit", "commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, label TEXT DEFAULT "
                             "(hex(zeroblob(64))), type INTEGER, target_id TEXT, data BLOB"),
         "kr_commit", "a DEFAULT of its own on column label"},
        {"extra column with a DEFAULT", Commits, "ALTER TABLE kr_commit ADD COLUMN pad BLOB DEFAULT (zeroblob(64))",
         "kr_commit", "an extra column pad"},
        {"extra plain column", Both, "ALTER TABLE kr_metadata ADD COLUMN note TEXT", "kr_metadata",
         "an extra column note"},
        {"generated column", Both, "ALTER TABLE kr_blob ADD COLUMN g INTEGER AS (length(hex(zeroblob(64))))",
         "kr_blob", "a generated column g"},
        {"stored generated column", Flat,
         remade("kr_attachment", "attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, concept_rid TEXT NOT NULL, "
                                 "data BLOB, g INTEGER AS (length(data)) STORED, PRIMARY KEY(attachment_rid, "
                                 "instance_id, concept_rid)"),
         "kr_attachment", "a generated column g"},
        {"index on an expression", Commits, "CREATE INDEX e ON kr_commit(length(hex(zeroblob(64))))", "kr_commit",
         "an index e on an expression"},
        {"expression beside a column, the name quoted", Both,
         "CREATE INDEX \"it's\" ON kr_blob(identifier, (size + 1))", "kr_blob", "an index it's on an expression"},
        {"partial index", Flat, "CREATE INDEX p ON kr_attachment(data) WHERE length(zeroblob(64)) > 0",
         "kr_attachment", "a partial index p"},
        {"partial unique index", Both, "CREATE UNIQUE INDEX u ON kr_metadata(identifier) WHERE identifier <> ''",
         "kr_metadata", "a partial index u"},
        // SQLite finds the table by any case of its name and takes the
        // schema table's types in any case, so the check does too.
        {"an index typed in upper case", Both, "CREATE INDEX e ON kr_metadata(length(data))" + retyped("e"),
         "kr_metadata", "an index e on an expression"},
        {"a table typed in upper case", Commits,
         remade("kr_commit", kCommitColumns + ", CHECK (length(data) >= 0)") + retyped("kr_commit"), "kr_commit",
         "a CHECK constraint"},
        {"a name in upper case", Both,
         "ALTER TABLE kr_blob RENAME TO kr_moved; ALTER TABLE kr_moved RENAME TO KR_BLOB; "
         "CREATE INDEX e ON KR_BLOB(abs(size))",
         "KR_BLOB", "an index e on an expression"},
    };
    onEveryKind<Case>(cases, [](const Kind&, const Case& c, const std::filesystem::path& path) {
        const auto before = std::filesystem::file_size(path);
        // The check comes before either kind's table test: both refuse alike.
        for (const Kind& opener : kinds())
            for (const bool readOnly : {true, false}) {
                SCOPED_TRACE(std::string(opener.name) + (readOnly ? " read-only" : " read-write"));
                const Error e = caught([&] { opener.open(path, readOnly); });
                EXPECT_EQ(e.component(), "Korvid.SQLiteHelper");
                EXPECT_EQ(e.domain(), "SQLiteErrors");
                EXPECT_EQ(e.code(), 0);
                EXPECT_EQ(e.message(), "open " + path.string() + " failed with error " + c.table + " holds " +
                                           c.found + ", which korvid does not write.");
            }
        // A flat file's compatibility test fails as its open does; the
        // commit database's answers false for what its open refuses.
        EXPECT_EQ(caught([&] { Database::isCompatible(path); }).code(), 0);
        EXPECT_FALSE(CommitDatabase::isCompatible(path));
        EXPECT_EQ(std::filesystem::file_size(path), before);
    });
}

TEST(StorageHostileSchema, WhatTheFileMayHoldOfItsOwnStillOpens) {
    struct Case {
        const char* name;
        Kinds kinds;
        std::string sql;
    };
    const std::vector<Case> cases = {
        {"as korvid wrote it", Both, ""},
        {"plain indexes on korvid's columns", Both,
         "CREATE INDEX own ON kr_blob(layout, size DESC); CREATE UNIQUE INDEX own_unique ON kr_metadata(identifier "
         "COLLATE NOCASE, data)"},
        {"plain index on the commits", Commits, "CREATE INDEX own ON kr_commit(label, timestamp DESC, type)"},
        {"tables, indexes, views and triggers of its own", Both,
         "CREATE TABLE notes (x INTEGER CHECK (x > 0) DEFAULT (length(zeroblob(8))), y AS (x + 1)); CREATE INDEX "
         "n ON notes(abs(x)) WHERE x > 1; CREATE VIEW v AS SELECT * FROM kr_blob; CREATE TRIGGER t AFTER INSERT ON "
         "kr_blob BEGIN INSERT INTO notes (x) VALUES (1); END"},
        {"korvid's declaration spelled otherwise", Commits,
         remade("kr_commit", "commit_id text primary key,  parent_id TEXT, timestamp REAL, label TEXT, type "
                             "INTEGER, target_id TEXT, data BLOB /* korvid's */")},
        // Declarations as hand-made files hold them: no STRICT, no NOT NULL.
        {"declarations without STRICT and NOT NULL", Flat,
         "DROP TABLE kr_attachment; CREATE TABLE kr_attachment (attachment_rid TEXT, instance_id TEXT, concept_rid "
         "TEXT, data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)); CREATE TABLE kr_stream "
         "(identifier TEXT PRIMARY KEY, owner INTEGER)"},
    };
    onEveryKind<Case>(cases, [](const Kind& kind, const Case&, const std::filesystem::path& path) {
        EXPECT_NO_THROW(kind.open(path, true));
        EXPECT_NO_THROW(kind.write(path));
        EXPECT_EQ(kind.kind == Flat, Database::isCompatible(path));
        EXPECT_EQ(kind.kind == Commits, CommitDatabase::isCompatible(path));
    });
}

// The database files of the fuzz corpus and of its reproducers, written by
// earlier versions (some with declarations of their own), behind their
// selector byte.
TEST(StorageHostileSchema, TheSuitesOlderFilesStillOpen) {
    TempFolder folder;
    int found = 0;
    for (const char* kind : {"corpus", "repro"}) {
        const auto inputs = std::filesystem::path(KorvidTest::fuzzFolder()) / kind / "database";
        for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_GT(bytes.size(), 1u);
            const auto path = folder / (std::string(kind) + "-" + entry.path().filename().string() + ".db");
            std::ofstream(path, std::ios::binary) << bytes.substr(1);
            EXPECT_NO_THROW(Database::open(path, true)->close());
            EXPECT_NO_THROW(Database::open(path, false)->close());
            ++found;
        }
    }
    EXPECT_GE(found, 6);
}

} // namespace KORVID_UNITY_ID
