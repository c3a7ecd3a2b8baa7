// Tests of the SQLite connection, statements, transactions and blob I/O: opens, limits, busy, pragmas.
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteKeptStatement.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableMetadata.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::scalar;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// The stream is binary and writes the string by its length, so embedded zero bytes reach the file
// unchanged and an empty string still leaves a file of no bytes. The stream closes at the end of
// the function, so the content is complete when the caller goes on to read it.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The error domain is the same throughout these tests and is fixed here, so a caller names what
// varies. The component tells which class raised the error: text run by exec reports
// Korvid.SQLite, a prepared statement Korvid.SQLiteStatement, and blob I/O Korvid.SQLiteBlob.
void expectSQLiteError(const Error& e, const std::string& component, int64_t code, const std::string& message) {
    expectError(e, component, "SQLiteErrors", code, message);
}

} // namespace

TEST(StorageSQLite, MakeTouchesNothingAndLimitsStartAtZero) {
    TempFolder folder;
    // make takes the path without opening it, so there is no handle to ask for limits and they
    // read 0 until the first open or create.
    const auto connection = SQLite::make(folder / "never.db");
    EXPECT_TRUE(connection->isClosed());
    EXPECT_EQ(connection->handle(), nullptr);
    EXPECT_EQ(connection->maxLength(), 0u);
    EXPECT_EQ(connection->pageSize(), 0);
    EXPECT_EQ(connection->maxPageCount(), 0);
    EXPECT_FALSE(fs::exists(folder / "never.db"));
    // Asking for the transaction state of a closed connection never reaches
    // the library.
    EXPECT_FALSE(connection->inTransaction());
}

// The library is built with the raised length limit and in serialized mode.
TEST(StorageSQLite, OpenReadsLimitsAndCompileOptions) {
    TempFolder folder;
    const auto connection = SQLite::make(folder / "a.db");
    connection->create(false);
    EXPECT_TRUE(fs::exists(folder / "a.db"));
    const auto options = connection->compileOptions();
    EXPECT_EQ(options.at("MAX_LENGTH"), "2147483645");
    EXPECT_EQ(options.at("THREADSAFE"), "1");
    // The limit the connection reports must be the one the library was compiled with; the next
    // check ties the two together through the option's text, so neither can change alone.
    EXPECT_EQ(connection->maxLength(), 2147483645u);
    EXPECT_EQ(options.at("MAX_LENGTH"), std::to_string(connection->maxLength()));
    EXPECT_EQ(connection->pageSize(), 4096);
    EXPECT_EQ(connection->maxPageCount(), 4294967294);
    // The product is 4096 * 4294967294 = 17592186036224 bytes, which does not fit in 32 bits, so
    // the page size and page count have to be multiplied in a 64-bit type.
    EXPECT_EQ(connection->maxDatabaseSize(), connection->pageSize() * connection->maxPageCount());
    // create was given no timeout, so this is the default. setBusyTimeout then replaces it on the
    // open connection, without a reopen.
    EXPECT_EQ(connection->busyTimeout(), 10000);
    connection->setBusyTimeout(250);
    EXPECT_EQ(connection->busyTimeout(), 250);
    EXPECT_TRUE(connection->tables().empty());

    // The limits outlive a close; reopening reads them anew.
    connection->close();
    EXPECT_EQ(connection->pageSize(), 4096);
    connection->open(true);
    EXPECT_EQ(connection->maxLength(), 2147483645u);
}

TEST(StorageSQLite, InMemoryCreatesNoFile) {
    TempFolder folder;
    const auto connection = SQLite::make(folder / "memory.db");
    // With true the database lives in memory and the path given to make is not used for a file,
    // even once a table has been created.
    connection->create(true);
    connection->exec("CREATE TABLE t (x INTEGER)");
    EXPECT_EQ(connection->tables(), std::set<std::string>{"t"});
    EXPECT_FALSE(fs::exists(folder / "memory.db"));
}

TEST(StorageSQLite, OpenFailuresAndSecondOpens) {
    TempFolder folder;
    const auto missing = SQLite::make(folder / "missing.db");
    // A read-only open does not create a missing file, so it fails. The code here is 0, unlike the
    // refusal of a second open below, which carries 2.
    expectSQLiteError(caught([&] { missing->open(true); }), "Korvid.SQLite", 0,
                      "open " + (folder / "missing.db").string() + " failed with error unable to open database file.");
    EXPECT_FALSE(fs::exists(folder / "missing.db"));
    // The handle SQLite returned with the failure is held until close.
    EXPECT_FALSE(missing->isClosed());
    // Whether the connection counts as opened depends on the held handle, not on the success of
    // the open. After a failed open, close therefore has to come first, even for a retry in
    // another mode.
    expectSQLiteError(caught([&] { missing->open(false); }), "Korvid.SQLite", 2, "The database is already opened.");
    missing->close();
    EXPECT_TRUE(missing->isClosed());

    const auto connection = SQLite::make(folder / "a.db");
    connection->create(false);
    connection->exec("CREATE TABLE t (x INTEGER)");
    expectSQLiteError(caught([&] { connection->create(false); }), "Korvid.SQLite", 2,
                      "The database is already opened.");
    expectSQLiteError(caught([&] { connection->open(true); }), "Korvid.SQLite", 2, "The database is already opened.");
    connection->exec("INSERT INTO t VALUES (1)");
    // The two refused opens must leave the existing handle as it was: the table made before them
    // and the row inserted after them are both there.
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM t"), 1);

    // create on an existing file opens it.
    connection->close();
    // The second close meets a connection that is already closed and does nothing, so callers need
    // not check isClosed first.
    connection->close();
    connection->create(false);
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM t"), 1);
}

// Whatever the file carries beyond tables and indexes stays out of the
// connection's statements, on every way of opening; the connection's own
// TEMP triggers still run.
TEST(StorageSQLite, EveryOpenShutsOutTheCodeAFileCarries) {
    TempFolder folder;
    const fs::path path = folder / "carrying.db";
    {
        // What another tool made: a trigger that doubles every row, a view.
        const auto author = SQLite::make(path);
        author->create(false);
        // create has switched triggers off on this handle, so the author switches them on again.
        // The setting belongs to the connection and is not stored in the file, which is why the
        // connections opened later start from their own settings.
        sqlite3_db_config(author->handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
        author->exec("CREATE TABLE t (a INTEGER); CREATE TABLE log (a INTEGER); CREATE TRIGGER doubling AFTER INSERT "
                     "ON t BEGIN INSERT INTO log VALUES (NEW.a); END; CREATE VIEW v AS SELECT a FROM t");
    }
    // Each pair is an option and the value it must have after an open: triggers, views and trusted
    // schema off, defensive mode on.
    const std::pair<int, int> shut[] = {{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                        {SQLITE_DBCONFIG_DEFENSIVE, 1}};
    const std::pair<const char*, std::function<void(SQLite&)>> opens[] = {
        {"create", [](SQLite& c) { c.create(false); }},
        {"in memory", [](SQLite& c) { c.create(true); }},
        {"open", [](SQLite& c) { c.open(false); }},
        {"open read-only", [](SQLite& c) { c.open(true); }},
    };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        // The create case needs a path where no file exists yet; the others are given the file
        // with the trigger and the view. The in-memory case does not read that file, but its
        // settings must be the same.
        const auto connection = SQLite::make(std::string(name) == "create" ? folder / "new.db" : path);
        open(*connection);
        for (const auto& [option, value] : shut) {
            // Starting from -1, which is neither 0 nor 1, makes the comparison fail if the library
            // wrote nothing back.
            int applied = -1;
            // A negative argument asks sqlite3_db_config to leave the option unchanged and report
            // its current value through the pointer, so the check does not alter what it measures.
            ASSERT_EQ(sqlite3_db_config(connection->handle(), option, -1, &applied), SQLITE_OK);
            EXPECT_EQ(applied, value) << option;
        }
    }
    const auto connection = SQLite::make(path);
    connection->open(false);
    // The file's trigger would copy this row into log. The count of 0 that follows shows that the
    // trigger stayed silent, while the insert itself went through.
    connection->exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM log"), 0);
    expectSQLiteError(caught([&] { scalar(connection, "SELECT COUNT(*) FROM v"); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function prepare failed with error access to view \"v\" prohibited.");
    // In defensive mode the library ignores writable_schema=ON, so the DELETE that follows it in
    // the same text meets the usual protection of sqlite_master.
    expectSQLiteError(caught([&] { connection->exec("PRAGMA writable_schema=ON; DELETE FROM sqlite_master"); }),
                      "Korvid.SQLite", 30, "SQLite function exec failed with error table sqlite_master may not be "
                                           "modified.");
    // A trigger in the TEMP schema belongs to this connection and not to the file, so it runs
    // although the file's triggers are off. Row 2 gives one entry in log; two would mean that the
    // file's own trigger had fired as well.
    connection->exec("CREATE TEMP TRIGGER own AFTER INSERT ON t BEGIN INSERT INTO log VALUES (NEW.a); END");
    connection->exec("INSERT INTO t VALUES (2)");
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM log"), 1);
}

TEST(StorageSQLite, TransactionModes) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    for (TransactionMode mode : {TransactionMode::Deferred, TransactionMode::Immediate, TransactionMode::Exclusive}) {
        SCOPED_TRACE(static_cast<int>(mode));
        connection->beginTransaction(mode);
        EXPECT_TRUE(connection->inTransaction());
        connection->commit();
        EXPECT_FALSE(connection->inTransaction());
    }
    // A mode outside the three is refused and nothing begins.
    for (int32_t mode : {3, -1, 255}) {
        SCOPED_TRACE(mode);
        // The number passes through the enum and must come out in the message as it went in, -1 as
        // well as 255, which an underlying type of one byte could not manage. The mode is checked
        // before a BEGIN is run, so inTransaction stays false.
        expectSQLiteError(caught([&] { connection->beginTransaction(static_cast<TransactionMode>(mode)); }),
                          "Korvid.SQLite", 23, "Invalid transaction mode " + std::to_string(mode) +
                                                   " [beginTransaction].");
        EXPECT_FALSE(connection->inTransaction());
    }
    connection->beginTransaction(TransactionMode::Deferred);
    // The connection does not track nesting for a plain beginTransaction: the second BEGIN goes to
    // the library, and its message comes back. A commit or rollback without a transaction is
    // reported in the same way below.
    expectSQLiteError(caught([&] { connection->beginTransaction(TransactionMode::Deferred); }), "Korvid.SQLite", 30,
                      "SQLite function exec failed with error cannot start a transaction within a transaction.");
    connection->rollback();
    expectSQLiteError(caught([&] { connection->commit(); }), "Korvid.SQLite", 30,
                      "SQLite function exec failed with error cannot commit - no transaction is active.");
    expectSQLiteError(caught([&] { connection->rollback(); }), "Korvid.SQLite", 30,
                      "SQLite function exec failed with error cannot rollback - no transaction is active.");
}

TEST(StorageSQLite, CloseInsideATransactionDiscardsIt) {
    TempFolder folder;
    const auto connection = SQLite::make(folder / "a.db");
    connection->create(false);
    connection->exec("CREATE TABLE t (x INTEGER)");
    // The table was created before this line, in a transaction of its own, so it survives the
    // close. The row belongs to the open transaction and is gone after the reopen, which leaves a
    // count of 0.
    connection->beginTransaction(TransactionMode::Immediate);
    connection->exec("INSERT INTO t VALUES (1)");
    connection->close();
    connection->open(false);
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM t"), 0);
}

TEST(StorageSQLite, BusyIsReportedAsBusy) {
    TempFolder folder;
    const auto holder = SQLite::make(folder / "a.db");
    holder->create(false);
    holder->exec("CREATE TABLE t (x INTEGER)");
    const auto other = SQLite::make(folder / "a.db");
    other->open(false);
    // With a timeout of 0 a lock conflict is returned at once, where the default would keep the
    // test waiting for the holder.
    other->setBusyTimeout(0);
    holder->beginTransaction(TransactionMode::Exclusive);
    // A lock conflict gets code 31 and its own wording, apart from the 30 of other library
    // failures, so a caller can tell a retry from an error. Both routes have to make the
    // distinction: exec here, and step on a prepared statement below.
    expectSQLiteError(caught([&] { other->beginTransaction(TransactionMode::Exclusive); }), "Korvid.SQLite", 31,
                      "Database is busy: command exec failed with error database is locked.");
    const Error e = caught([&] {
        SQLiteStatement statement(other->handle());
        statement.prepare("INSERT INTO t VALUES (2)");
        statement.step();
    });
    expectSQLiteError(e, "Korvid.SQLiteStatement", 31,
                      "Database is busy: command step failed with error database is locked.");
    holder->commit();
}

// data_version moves when another connection commits, not for one's own writes.
TEST(StorageSQLite, DataVersionSeesOtherConnections) {
    TempFolder folder;
    const auto first = SQLite::make(folder / "a.db");
    first->create(false);
    first->exec("CREATE TABLE t (x INTEGER)");
    const auto second = SQLite::make(folder / "a.db");
    second->open(false);
    // The number has no meaning by itself and is compared with later readings from the same
    // connection. The first connection's own insert leaves it equal, while the commit of the
    // second one changes it.
    const int32_t before = first->dataVersion();
    first->exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(first->dataVersion(), before);
    second->exec("INSERT INTO t VALUES (2)");
    EXPECT_NE(first->dataVersion(), before);
}

TEST(StorageSQLite, IsSQLite3) {
    TempFolder folder;
    const auto database = SQLite::make(folder / "real.db");
    database->create(false);
    database->exec("CREATE TABLE t (x INTEGER)");
    database->close();
    // The header of a database file is the 15 characters of the text and a zero byte, 16 in all.
    // This file ends one byte short, and the next has the right length but an x in the sixteenth
    // place.
    writeFile(folder / "fifteen", std::string("SQLite format 3", 15));
    writeFile(folder / "sixteenth", std::string("SQLite format 3x", 16));
    // The explicit length of 16 keeps the zero byte, which a string built from the literal alone
    // would drop. The file holds nothing more and still counts, so isSQLite3 judges by the header
    // and not by whether the database can be used.
    writeFile(folder / "exact", std::string("SQLite format 3\0", 16));
    writeFile(folder / "empty", "");
    fs::create_directory(folder / "folder");
    // The last three cases have no header to read: an empty file, a folder and a path that does
    // not exist. They must give false and not raise an error.
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"real.db", true}, {"exact", true},   {"fifteen", false}, {"sixteenth", false},
                 {"empty", false},  {"folder", false}, {"missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQLite::isSQLite3(folder / c.name), c.expected);
    }
}

TEST(StorageSQLite, RowIdFindsTheFirstRow) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    connection->exec("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('a'), ('b'), ('b')");
    EXPECT_EQ(connection->rowId("t", "name", "a"), std::optional<int64_t>(1));
    // The value b stands in rows 2 and 3 and the lower rowid is returned. Once row 2 is deleted,
    // the same search gives 3.
    EXPECT_EQ(connection->rowId("t", "name", "b"), std::optional<int64_t>(2));
    EXPECT_EQ(connection->rowId("t", "name", "c"), std::nullopt);
    // The quotes are part of the value searched for. Spliced into the SQL text, this value would
    // make the condition true for every row and return 1; taken as data, it matches no name.
    EXPECT_EQ(connection->rowId("t", "name", "a' OR 'x'='x"), std::nullopt);
    connection->exec("DELETE FROM t WHERE rowid=2");
    EXPECT_EQ(connection->changes(), 1);
    EXPECT_EQ(connection->rowId("t", "name", "b"), std::optional<int64_t>(3));
}

TEST(StorageSQLite, PragmasAccepted) {
    TempFolder folder;
    const auto connection = SQLite::make(folder / "a.db");
    connection->create(false);
    connection->exec("CREATE TABLE t (a INTEGER, b TEXT)");
    const struct {
        const char* key;
        const char* value;
        const char* readKey;
        const char* expected;
    } cases[] = {
        {"user_version", "42", "user_version", "42"},
        {"main.user_version", "-7", "main.user_version", "-7"},
        {"user_version", "+8", "USER_VERSION", "8"},
        {"journal_mode", "memory", "journal_mode", "memory"},
        {"journal_mode", "'delete'", "journal_mode", "delete"},
        {"main.application_id", "'12'", "application_id", "12"},
        {"cache_size", "'it''s'", "table_info('t')", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The value may be a bare word, a number with a sign, or a quoted text in which a doubled
        // quote stands for one quote. The last case tests just the acceptance of 'it''s': what it
        // reads back is the first column number of table t, not the cache size.
        connection->setPragma(c.key, c.value);
        const std::vector<std::string> rows = connection->getPragma(c.readKey);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], c.expected);
    }
    // getPragma returns the first column of each row. For table_info that is the column's number,
    // so the columns a and b give 0 and 1.
    EXPECT_EQ(connection->getPragma("table_info(t)"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(connection->getPragma("main.table_info(t)"), (std::vector<std::string>{"0", "1"}));
}

// Pragma texts that would reach beyond one pragma are refused before the
// library sees them, and leave the database as it was.
TEST(StorageSQLite, PragmasHostileRefused) {
    TempFolder folder;
    const auto connection = SQLite::make(folder / "a.db");
    connection->create(false);
    connection->exec("CREATE TABLE t (x INTEGER)");
    // Run by the library, this text would create other.db, so the absence of that file at the end
    // shows that none of the cases using it got through.
    const std::string attach = "ATTACH '" + (folder / "other.db").string() + "' AS other";
    // refused is the text the error must quote: the key if the key was at fault, otherwise the
    // value. It is quoted whole, including what follows an embedded zero byte.
    struct Case {
        std::string key;
        std::string value;
        std::string refused;
    };
    // The values fail for a second statement, a comment, a quote left open, two words, or a form
    // that is neither a word, a decimal number nor a quoted text, such as - or 0x10. In 'a'' the
    // last two quotes are one escaped quote, so the text has no end. The explicit lengths 16 and 4
    // keep the zero byte: cut there, the first of those two values would be a plain 1 and pass.
    const std::vector<Case> sets = {
        {"user_version; DROP TABLE t", "1", "user_version; DROP TABLE t"},
        {"user_version", "1; DROP TABLE t", "1; DROP TABLE t"},
        {"user_version", "1;", "1;"},
        {"user_version", "1 -- comment", "1 -- comment"},
        {"user_version", "/* c */ 1", "/* c */ 1"},
        {"user_version", "'a'; DROP TABLE t; --'", "'a'; DROP TABLE t; --'"},
        {"user_version", "'unterminated", "'unterminated"},
        {"user_version", "'a''", "'a''"},
        {"user_version", "x'", "x'"},
        {"user_version", "1 2", "1 2"},
        {"user_version", "", ""},
        {"user_version", "-", "-"},
        {"user_version", "0x10", "0x10"},
        {"user_version", std::string("1\0; DROP TABLE t", 16), std::string("1\0; DROP TABLE t", 16)},
        {"user_version", std::string("'a\0'", 4), std::string("'a\0'", 4)},
        {attach, "1", attach},
        {"user_version=1; " + attach + "; PRAGMA x", "1", "user_version=1; " + attach + "; PRAGMA x"},
        {"", "1", ""},
        {"main.", "1", "main."},
        {".user_version", "1", ".user_version"},
        {"a.b.c", "1", "a.b.c"},
        {"1user_version", "1", "1user_version"},
        {"user version", "1", "user version"},
        {"table_info(t)", "1", "table_info(t)"},
        {"user_version--", "1", "user_version--"},
    };
    for (const Case& c : sets) {
        SCOPED_TRACE("set " + c.key + " = " + c.value);
        // A refusal has a code of its own, 50, where a failure reported by the library has 30.
        // This shows that the text was stopped before it was run.
        expectSQLiteError(caught([&] { connection->setPragma(c.key, c.value); }), "Korvid.SQLite", 50,
                          "Refused pragma text: " + c.refused + " [setPragma].");
    }
    // A key that is read may carry one argument in parentheses, which a key that is set may not.
    // The argument has to be a single name or a closed quoted text, and nothing may follow the
    // closing parenthesis.
    const std::vector<std::string> gets = {
        "user_version; DROP TABLE t", "table_info(t); DROP TABLE t", "table_info(t", "table_info(t))",
        "table_info(x y)", "table_info('t'')", "table_info()", attach, "user_version /*", "(t)",
    };
    for (const std::string& key : gets) {
        SCOPED_TRACE("get " + key);
        expectSQLiteError(caught([&] { connection->getPragma(key); }), "Korvid.SQLite", 50,
                          "Refused pragma text: " + key + " [getPragma].");
    }
    // After all the refusals the table is still there, user_version has its initial 0, and the
    // single row of database_list is main, so nothing was attached.
    EXPECT_EQ(connection->tables(), std::set<std::string>{"t"});
    EXPECT_EQ(connection->getPragma("user_version"), std::vector<std::string>{"0"});
    EXPECT_EQ(connection->getPragma("database_list").size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "other.db"));
}

TEST(StorageSQLite, PragmaFailuresAreThoseOfExec) {
    TempFolder folder;
    // The temporary connection is there to create the file; it is gone at the end of the
    // statement, before the read-only open.
    SQLite::make(folder / "a.db")->create(false);
    const auto readOnly = SQLite::make(folder / "a.db");
    readOnly->open(true);
    expectSQLiteError(caught([&] { readOnly->setPragma("user_version", "1"); }), "Korvid.SQLite", 30,
                      "SQLite function exec failed with error attempt to write a readonly database.");
    // The name nowhere.user_version is well formed, so it passes the check of the text and the
    // library rejects it. Setting runs through exec and reading through a prepared statement,
    // hence the different components for the same cause.
    expectSQLiteError(caught([&] { readOnly->setPragma("nowhere.user_version", "1"); }), "Korvid.SQLite", 30,
                      "SQLite function exec failed with error unknown database nowhere.");
    expectSQLiteError(caught([&] { readOnly->getPragma("nowhere.user_version"); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function prepare failed with error unknown database nowhere.");
}

TEST(StorageStatement, StepsBindsAndColumns) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    connection->exec("CREATE TABLE t (a INTEGER, b TEXT, c REAL, d BLOB)");
    SQLiteStatement statement(connection->handle());
    statement.prepare("SELECT a FROM t");
    // step returns true while there is a row to read and false when the statement is done. An
    // empty SELECT and a successful INSERT both give false; a failure raises an error instead.
    EXPECT_FALSE(statement.step());

    // Only the first statement of a text is compiled.
    statement.prepare("INSERT INTO t (a) VALUES (1); INSERT INTO t (a) VALUES (2)");
    EXPECT_FALSE(statement.step());
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM t"), 1);

    const CommitId commit = CommitId::parse("0A1B2C3D4E5F60718293A4B5C6D7E8F901234567");
    statement.prepare("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
    // The magnitude is 2^53 + 1, the first whole number a double cannot hold. Had the value passed
    // through floating point on its way in or out, it would come back as -9007199254740992.
    statement.bindInt64(1, -9007199254740993);
    statement.bindText(2, commit);
    statement.bindDouble(3, 0.25);
    EXPECT_FALSE(statement.step());
    // The library refuses a bind on a statement that has been stepped and not reset, so each new
    // set of values needs the reset first, even though the step has finished.
    statement.reset();
    statement.bindInt32(1, 7);
    statement.bindText(2, "");
    EXPECT_FALSE(statement.step());
    statement.reset();
    statement.bindInt32(1, 8);
    // The length of 8 includes the zero byte and the text behind it. When this row is read below,
    // the text ends at the zero byte and just cut is returned.
    statement.bindText(2, std::string("cut\0here", 8));
    EXPECT_FALSE(statement.step());

    // The condition leaves out row 1, which came from the two-statement text above. The added
    // typeof column tells an empty text from a NULL for the second of these rows, where columnText
    // alone returns an empty string.
    statement.prepare("SELECT a, b, c, typeof(b) FROM t WHERE rowid > 1 ORDER BY rowid");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnInt64(0), -9007199254740993);
    // The commit id was parsed from capitals and is stored in lower case, so equal ids have equal
    // texts and can be matched by comparing them in SQL.
    EXPECT_EQ(statement.columnText(1), "0a1b2c3d4e5f60718293a4b5c6d7e8f901234567");
    EXPECT_EQ(statement.columnCommitId(1), commit);
    EXPECT_EQ(statement.columnDouble(2), 0.25);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnInt32(0), 7);
    EXPECT_EQ(statement.columnText(1), "");
    EXPECT_EQ(statement.columnText(3), "text");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnText(1), "cut");
    EXPECT_FALSE(statement.step());

    // The readers return what the library returns: a NULL, and a column
    // past the row's, read 0 as numbers; a text needs a value.
    connection->exec("CREATE TABLE u (a, b, c); INSERT INTO u VALUES (NULL, 5, 'x')");
    statement.prepare("SELECT a, b, c, 2147483648, NULL, 1.5 FROM u");
    ASSERT_TRUE(statement.step());
    // Columns 0 and 4 hold NULL. The row has the columns 0 to 5, so 6 lies just past the end and
    // -1 before the start. The numeric readers give 0 for each, so a caller who must tell NULL
    // from 0 cannot rely on them.
    for (const int index : {0, 4, 6, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(statement.columnInt32(index), 0);
        EXPECT_EQ(statement.columnInt64(index), 0);
        EXPECT_EQ(statement.columnDouble(index), 0.0);
    }
    // Of another type, as the library converts it.
    EXPECT_EQ(statement.columnText(1), "5");
    EXPECT_EQ(statement.columnInt64(2), 0);
    EXPECT_EQ(statement.columnDouble(1), 5.0);
    // 2147483648 is 2^31, one more than an int32_t can hold. The 32-bit reader keeps the low 32
    // bits, which gives -2147483648, with no error; columnInt64 on the next line returns the whole
    // value.
    EXPECT_EQ(statement.columnInt32(3), int32_t(2147483648LL));
    EXPECT_EQ(statement.columnInt64(3), 2147483648);
    // The conversion to a whole number cuts off the fraction: 1.5 becomes 1. Read as text, the
    // same column is 1.5.
    EXPECT_EQ(statement.columnInt64(5), 1);
    EXPECT_EQ(statement.columnText(5), "1.5");
    // The identifier and layout readers start from the column's text, so a missing text stops them
    // in the same way as columnText, before their parsers run.
    const struct {
        const char* name;
        std::function<void()> read;
    } textless[] = {
        {"text of NULL", [&] { statement.columnText(0); }},
        {"text of a NULL literal", [&] { statement.columnText(4); }},
        {"text past the row", [&] { statement.columnText(6); }},
        {"uuid of NULL", [&] { statement.columnUUId(0); }},
        {"blob id of NULL", [&] { statement.columnBlobId(0); }},
        {"commit id of NULL", [&] { statement.columnCommitId(4); }},
        {"layout of NULL", [&] { statement.columnBlobLayout(0); }},
    };
    for (const auto& c : textless) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(), std::logic_error);
    }
    // An identifier reader of a text that is no identifier fails as its
    // parser does.
    EXPECT_THROW(statement.columnBlobId(2), Error);

    // Ids and layouts in their stored forms.
    const UUId uuid = UUId::parse("ABCDEF01-2345-6789-abcd-ef0123456789");
    // A SELECT of bare parameters returns the bound values without a table, so what is checked is
    // the conversion on the way in and out. The UUID given partly in capitals comes back in lower
    // case.
    statement.prepare("SELECT ?, ?, ?");
    statement.bindText(1, uuid);
    statement.bindText(2, BlobLayout(BlobLayout::DataType::Float, 3));
    statement.bindText(3, KorvidTest::sampleBlobId());
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnText(0), "abcdef01-2345-6789-abcd-ef0123456789");
    EXPECT_EQ(statement.columnUUId(0), uuid);
    EXPECT_EQ(statement.columnText(1), "float-3");
    EXPECT_EQ(statement.columnBlobLayout(1), BlobLayout(BlobLayout::DataType::Float, 3));
    EXPECT_EQ(statement.columnBlobId(2), KorvidTest::sampleBlobId());
}

TEST(StorageStatement, Failures) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    SQLiteStatement statement(connection->handle());
    // After a failed prepare the object holds no statement, which is the state that the table of
    // calls below relies on.
    expectSQLiteError(caught([&] { statement.prepare("SELEKT 1"); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function prepare failed with error near \"SELEKT\": syntax error.");
    // Without a prepared statement: binds and steps meet the misuse result.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"step", [&] { statement.step(); }},
        {"bindInt32", [&] { statement.bindInt32(1, 1); }},
        {"bindInt64", [&] { statement.bindInt64(1, 1); }},
        {"bindDouble", [&] { statement.bindDouble(1, 1); }},
        {"bindText", [&] { statement.bindText(1, "x"); }},
        {"bindZeroBlob", [&] { statement.bindZeroBlob(1, 1); }},
        {"bindBlob", [&] { statement.bindBlob(1, nullptr, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Error e = caught(c.call);
        EXPECT_EQ(e.component(), "Korvid.SQLiteStatement");
        EXPECT_EQ(e.code(), 30);
        // A search limited to position 0 tests how the message begins. The wrapper's own name for
        // the call must be there, while the library's wording after it is left open.
        EXPECT_EQ(e.message().rfind(std::string("SQLite function ") + c.name + " failed with error ", 0), 0u);
    }
    // Columns without a prepared statement: the numbers read 0, a text
    // fails as on NULL.
    EXPECT_EQ(statement.columnInt32(0), 0);
    EXPECT_EQ(statement.columnInt64(0), 0);
    EXPECT_EQ(statement.columnDouble(0), 0.0);
    EXPECT_THROW(statement.columnText(0), std::logic_error);
    EXPECT_THROW(statement.columnUUId(0), std::logic_error);
    EXPECT_THROW(statement.columnCommitId(0), std::logic_error);
    // An index past the parameters.
    statement.prepare("SELECT ?");
    expectSQLiteError(caught([&] { statement.bindInt32(2, 1); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function bindInt32 failed with error column index out of range.");
    // A zero blob above the length limit.
    expectSQLiteError(caught([&] { statement.bindZeroBlob(1, 2147483646); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function bindZeroBlob failed with error " + statement.errorMessage() + ".");
}

TEST(StorageStatement, BindBlobStoresTheBytesAndEmptyIsNotNull) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    const Blob bytes = {0, 1, 255, 0};
    SQLiteStatement statement(connection->handle());
    // A numbered parameter may appear several times and is bound once, so ?1 and ?2 need two binds
    // for five result columns. The bytes include zeros at the start and the end, and the length of
    // 4 and the hex text show that neither was taken for a terminator.
    statement.prepare("SELECT typeof(?1), length(?1), hex(?1), typeof(?2), length(?2)");
    statement.bindBlob(1, bytes.data(), bytes.size());
    // The library binds NULL when it is given a null pointer for a blob, so bindBlob has to treat
    // this case apart to store an empty blob.
    statement.bindBlob(2, nullptr, 0);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnText(0), "blob");
    EXPECT_EQ(statement.columnInt64(1), 4);
    EXPECT_EQ(statement.columnText(2), "0001FF00");
    EXPECT_EQ(statement.columnText(3), "blob");
    // This check alone would not tell an empty blob from a NULL, whose length is NULL and also
    // reads 0. The typeof in the column before it does.
    EXPECT_EQ(statement.columnInt64(4), 0);
}

namespace {

// A file database with table t of the rows 1, 2, 3.
std::shared_ptr<SQLite> countingDatabase(const fs::path& path) {
    const auto connection = SQLite::make(path);
    connection->create(false);
    // INTEGER PRIMARY KEY makes a the rowid and keeps it unique. The tests below use this to make
    // an insert fail by repeating a value.
    connection->exec("CREATE TABLE t (a INTEGER PRIMARY KEY)");
    connection->exec("INSERT INTO t VALUES (1), (2), (3)");
    return connection;
}

std::vector<int64_t> allRows(SQLite& connection, const std::string& sql) {
    SQLiteStatement statement(connection.handle());
    // The prepare that also takes the connection uses the statement kept for this text, where the
    // one with a text alone compiles a fresh one. The statement goes back to the connection when
    // the local object ends, so a caller holds no lock afterwards. The first column of the query
    // has to be an integer.
    statement.prepare(connection, sql);
    std::vector<int64_t> rows;
    while (statement.step())
        rows.push_back(statement.columnInt64(0));
    return rows;
}

// How many of this process's descriptors are open on the file.
int openDescriptors(const fs::path& path) {
    int count = 0;
    std::error_code ignored;
    // Each entry is a link to what the descriptor has open, so this counts real opens of the file
    // and works on systems that have /proc. The links hold resolved paths, hence the canonical
    // path on the other side. The file has to exist, since canonical throws without it.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ignored))
        if (fs::read_symlink(entry.path(), ignored) == fs::canonical(path))
            ++count;
    return count;
}

// Statements are kept by their text, so the tests share one string to be sure that they meet the
// same kept statement.
const std::string kAll = "SELECT a FROM t ORDER BY a";
const std::vector<int64_t> kOneTwoThree = {1, 2, 3};

} // namespace

// The statement kept for a text is handed back reset with its bindings
// cleared, and one still stepped by an outer loop is never reset under it.
TEST(StorageStatement, KeptStatementsAreReusedAndNeverResetUnderTheirHolder) {
    TempFolder folder;
    const auto connection = countingDatabase(folder / "a.db");
    // The setup ran its SQL through exec, which keeps no statement. The two reads that follow have
    // the same text and leave one between them.
    EXPECT_EQ(connection->keptStatementCount(), 0u);
    EXPECT_EQ(allRows(*connection, kAll), kOneTwoThree);
    EXPECT_EQ(allRows(*connection, kAll), kOneTwoThree);
    EXPECT_EQ(connection->keptStatementCount(), 1u);

    // The same text nested in a loop over it: the inner reads get a fresh
    // statement, the outer one goes on from where it was.
    std::vector<int64_t> outer;
    {
        // The outer object holds the kept statement for the whole loop, so each nested read of the
        // same text finds it taken. If the nested read reset it instead, the outer loop would
        // start again at 1 and not end.
        SQLiteStatement statement(connection->handle());
        statement.prepare(*connection, kAll);
        while (statement.step()) {
            outer.push_back(statement.columnInt64(0));
            EXPECT_EQ(allRows(*connection, kAll), kOneTwoThree);
        }
    }
    EXPECT_EQ(outer, kOneTwoThree);
    // The extra statements of the nested reads were dropped after use: the connection still keeps
    // one for the text, not four.
    EXPECT_EQ(connection->keptStatementCount(), 1u);

    // A statement left on a row, or prepared again, is handed back reset.
    {
        SQLiteStatement statement(connection->handle());
        statement.prepare(*connection, kAll);
        ASSERT_TRUE(statement.step());
        // The object holds the kept statement on its first row when the same text is prepared
        // again. It gives the statement back and takes it anew, so the next step reads 1 and not
        // 2.
        statement.prepare(*connection, kAll);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.columnInt64(0), 1);
    }
    // No binding survives its holder.
    const std::string isNull = "SELECT ? IS NULL";
    {
        SQLiteStatement statement(connection->handle());
        statement.prepare(*connection, isNull);
        // With 5 bound the query gives 0. The later run binds nothing, and an unbound parameter is
        // NULL, so it gives 1; a binding left over from this holder would give 0 again.
        statement.bindInt64(1, 5);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.columnInt64(0), 0);
    }
    EXPECT_EQ(allRows(*connection, isNull), std::vector<int64_t>{1});

    // A reset statement holds no read: another connection can write.
    const auto other = SQLite::make(folder / "a.db");
    other->open(false);
    // With no waiting time, a read lock left behind by the first connection would make this insert
    // fail at once. That it succeeds shows that handing a statement back resets it.
    other->setBusyTimeout(0);
    other->exec("INSERT INTO t VALUES (4)");
    EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 4}));

    // A change of the schema under a kept statement: it is compiled again.
    connection->exec("DROP TABLE t");
    connection->exec("CREATE TABLE t (z TEXT, a INTEGER)");
    connection->exec("INSERT INTO t VALUES ('x', 9)");
    // In the new table a is the second column and the first holds text, so 9 can come only from a
    // statement compiled against the new schema.
    EXPECT_EQ(allRows(*connection, kAll), std::vector<int64_t>{9});
}

TEST(StorageStatement, KeptStatementsAfterFailures) {
    TempFolder folder;
    const auto connection = countingDatabase(folder / "a.db");
    SQLiteStatement statement(connection->handle());
    // A text that does not compile raises as a fresh prepare does and keeps
    // nothing.
    expectSQLiteError(caught([&] { statement.prepare(*connection, "SELEKT 1"); }), "Korvid.SQLiteStatement", 30,
                      "SQLite function prepare failed with error near \"SELEKT\": syntax error.");
    EXPECT_EQ(connection->keptStatementCount(), 0u);
    EXPECT_THROW(statement.step(), Error);

    // A step that fails, and a bind that fails, leave the kept statement
    // usable by the next holder.
    const std::string insert = "INSERT INTO t VALUES (?)";
    // Two failures in a row matter here: the second round takes the statement whose step has just
    // failed. The library's reset repeats the error of that step, so handing the statement back
    // must not count it as a new failure.
    for (const int64_t duplicate : {int64_t(1), int64_t(2)}) {
        SCOPED_TRACE(duplicate);
        SQLiteStatement failing(connection->handle());
        failing.prepare(*connection, insert);
        failing.bindInt64(1, duplicate);
        expectSQLiteError(caught([&] { failing.step(); }), "Korvid.SQLiteStatement", 30,
                          "SQLite function step failed with error UNIQUE constraint failed: t.a.");
    }
    {
        SQLiteStatement failing(connection->handle());
        failing.prepare(*connection, insert);
        // The insert has one parameter, so index 2 fails in the bind and the statement goes back
        // without having been stepped.
        EXPECT_THROW(failing.bindInt64(2, 1), Error);
    }
    for (const int64_t fresh : {int64_t(10), int64_t(11)}) {
        SQLiteStatement inserting(connection->handle());
        inserting.prepare(*connection, insert);
        inserting.bindInt64(1, fresh);
        EXPECT_FALSE(inserting.step());
    }
    EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 10, 11}));
    // A failed step inside a transaction does not end it.
    connection->beginTransaction(TransactionMode::Deferred);
    {
        SQLiteStatement failing(connection->handle());
        failing.prepare(*connection, insert);
        // The value 3 is already in the table. A constraint failure undoes the one statement and
        // leaves the transaction open, so ending it remains the caller's task, as the rollback
        // below does.
        failing.bindInt64(1, 3);
        EXPECT_THROW(failing.step(), Error);
    }
    EXPECT_TRUE(connection->inTransaction());
    connection->rollback();
    // The two are the insert and the query over all rows. The failed prepare, the failed steps and
    // the failed bind added none.
    EXPECT_EQ(connection->keptStatementCount(), 2u);
}

// Close finalizes the kept statements, so that the file is truly closed;
// one still held when the connection closes is finalized by its holder.
TEST(StorageStatement, CloseWithKeptStatementsAndReopen) {
    TempFolder folder;
    const fs::path path = folder / "a.db";
    const auto connection = countingDatabase(path);
    EXPECT_EQ(allRows(*connection, kAll), kOneTwoThree);
    EXPECT_EQ(allRows(*connection, "SELECT COUNT(*) FROM t"), std::vector<int64_t>{3});
    {
        // A pointer lets the test end this holder by hand, after the connection has closed. An
        // object on the stack would last to the end of the block.
        auto held = std::make_unique<SQLiteStatement>(connection->handle());
        held->prepare(*connection, "SELECT a FROM t WHERE a > 1");
        ASSERT_TRUE(held->step());
        EXPECT_EQ(openDescriptors(path), 1);
        connection->close();
        // The count drops to 0 although one statement is still held: a held statement no longer
        // belongs to the connection once it has closed, and its holder is the one to finalize it.
        EXPECT_EQ(connection->keptStatementCount(), 0u);
        EXPECT_TRUE(connection->isClosed());
        held.reset();
    }
    // Nothing holds the file open any more; reopened, the kept statements
    // are prepared again on the new handle.
    EXPECT_EQ(openDescriptors(path), 0);
    const auto other = SQLite::make(path);
    other->open(false);
    // The row is added while the first connection is closed. Finding 7 after the reopen shows that
    // the statements run on the new handle and read the file as it is now.
    other->exec("INSERT INTO t VALUES (7)");
    other->close();
    connection->open(false);
    EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 7}));
    EXPECT_EQ(allRows(*connection, "SELECT a FROM t WHERE a > 1"), (std::vector<int64_t>{2, 3, 7}));
    // The two texts run since the reopen are kept, while the count query from before the close is
    // not prepared again until something asks for it.
    EXPECT_EQ(connection->keptStatementCount(), 2u);
    connection->close();
    EXPECT_EQ(connection->keptStatementCount(), 0u);
}

// A statement made on its own is prepared at its first use only, counted
// with the connection's, finalized by the connection's close (so that the
// file is truly closed) and prepared again on the handle of a reopen; it
// leaves the connection when its maker drops it.
TEST(StorageStatement, OwnedStatementsPreparedOnceAndFinalizedAtClose) {
    TempFolder folder;
    const fs::path path = folder / "a.db";
    const auto connection = countingDatabase(path);
    // This one is behind a pointer so that it can be dropped while the connection lives on. Both
    // kept statements are declared after the connection they were made for, so they are destroyed
    // before it.
    auto insert = std::make_unique<SQLiteKeptStatement>(*connection, "INSERT INTO t VALUES (?)");
    SQLiteKeptStatement count(*connection, "SELECT COUNT(*) FROM t");
    auto rows = [&] {
        // The handle is fetched on each call because a close and a reopen replace it. The local
        // object gives the kept statement back when the lambda returns, ready for the next call.
        SQLiteStatement statement(connection->handle());
        statement.prepare(count);
        EXPECT_TRUE(statement.step());
        return statement.columnInt64(0);
    };
    auto add = [&](int64_t value) {
        SQLiteStatement statement(connection->handle());
        statement.prepare(*insert);
        statement.bindInt64(1, value);
        statement.step();
    };
    // Making the two statements compiled nothing. Each is counted from its first run, which the
    // loop below brings about for the insert and rows for the query.
    EXPECT_EQ(connection->keptStatementCount(), 0u);
    EXPECT_FALSE(count.isPrepared());
    for (const int64_t value : {int64_t(4), int64_t(5)})
        add(value);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(connection->keptStatementCount(), 2u);

    connection->close();
    EXPECT_EQ(connection->keptStatementCount(), 0u);
    EXPECT_FALSE(count.isPrepared());
    EXPECT_EQ(openDescriptors(path), 0);
    connection->open(false);
    add(6);
    // The three first rows and the values 4, 5 and 6 make six. Both statements were prepared again
    // on the new handle without being made anew, and the count returns to 2.
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(connection->keptStatementCount(), 2u);
    insert.reset();
    EXPECT_EQ(connection->keptStatementCount(), 1u);
    EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
}

// The tables' statements are the connection's, one per slot: each is
// prepared at the first call that runs it, whichever table function calls,
// kept across calls and finalized at the close.
TEST(StorageStatement, TheTablesStatementsAreTheConnections) {
    TempFolder folder;
    const fs::path path = folder / "a.db";
    const auto connection = KorvidTest::databaseWithTables(path, false);
    // Setting up the tables may itself have left statements behind, so the checks count from here
    // and not from 0.
    const std::size_t before = connection->keptStatementCount();
    EXPECT_FALSE(SQLiteTableMetadata::has(connection, "k"));
    EXPECT_EQ(connection->keptStatementCount(), before + 1);
    // get and set look the record up with the same statement.
    SQLiteTableMetadata::set(connection, "k", Blob{1});
    EXPECT_EQ(SQLiteTableMetadata::get(connection, "k"), std::optional<Blob>(Blob{1}));
    // The lookup made by has was the first. set and get together add one more, which shows that
    // they share the lookup and that a write and a read do not each bring a set of their own.
    EXPECT_EQ(connection->keptStatementCount(), before + 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SQLiteTableMetadata::has(connection, "k"));
    EXPECT_EQ(connection->keptStatementCount(), before + 2);
    // Equal addresses show that a slot returns the same object on each call and not an equal copy.
    EXPECT_EQ(&connection->keptStatement(SQLiteKeptStatement::Slot::MetadataRowId),
              &connection->keptStatement(SQLiteKeptStatement::Slot::MetadataRowId));
    EXPECT_EQ(connection->keptStatement(SQLiteKeptStatement::Slot::MetadataRowId).sql(),
              "SELECT rowid FROM kr_metadata WHERE identifier=?");

    connection->close();
    EXPECT_EQ(connection->keptStatementCount(), 0u);
    EXPECT_EQ(openDescriptors(path), 0);
    connection->open(false);
    EXPECT_EQ(SQLiteTableMetadata::get(connection, "k"), std::optional<Blob>(Blob{1}));
    // After the reopen a single get has run, and the lookup is the one statement it needed. The
    // others wait for their first call.
    EXPECT_EQ(connection->keptStatementCount(), 1u);
}

namespace {

// What a run of the guard leaves: the rows of t and whether a transaction
// is still open.
struct GuardOutcome {
    // These are read after the test has committed a transaction that the run left open, so they
    // include what the caller's transaction held.
    std::vector<int64_t> rows;
    bool inTransaction;
};

} // namespace

// The transaction guard commits what its body did, or rolls it back and
// rethrows the body's own error, also when the body ended it; the
// savepoint nests in the caller's transaction and undoes its own part only.
TEST(StorageTransaction, GuardCommitsOrRollsBackAndSavepointsNest) {
    // An empty error means that the run must end normally; otherwise it is the text of the
    // exception that has to reach the caller.
    struct Case {
        const char* label;
        std::function<void(SQLite&)> run;
        std::string error;
        GuardOutcome expected;
    };
    auto insert = [](SQLite& c, int value) { c.exec("INSERT INTO t VALUES (" + std::to_string(value) + ")"); };
    const std::vector<int64_t> untouched = kOneTwoThree;
    const std::vector<Case> cases = {
        {"transaction returns",
         [&](SQLite& c) {
             // transaction passes on what its body returns, here 7, after the commit.
             EXPECT_EQ(c.transaction(TransactionMode::Immediate, [&] {
                 insert(c, 4);
                 return 7;
             }),
                       7);
         },
         "", {{1, 2, 3, 4}, false}},
        {"transaction throws",
         [&](SQLite& c) {
             c.transaction(TransactionMode::Exclusive, [&] {
                 insert(c, 4);
                 throw std::runtime_error("body failed");
             });
         },
         "body failed", {untouched, false}},
        {"transaction ended inside its body",
         [&](SQLite& c) {
             c.transaction(TransactionMode::Deferred, [&] {
                 insert(c, 4);
                 // The body ends the transaction itself, so the guard has nothing left to roll
                 // back. If it tried regardless, the library's complaint about the missing
                 // transaction could take the place of the body's own error.
                 c.exec("ROLLBACK");
                 throw std::runtime_error("body failed");
             });
         },
         "body failed", {untouched, false}},
        {"savepoint alone",
         [&](SQLite& c) { c.savepoint([&] { insert(c, 4); }); },
         "", {{1, 2, 3, 4}, false}},
        {"savepoint alone throws",
         [&](SQLite& c) {
             c.savepoint([&] {
                 insert(c, 4);
                 throw std::runtime_error("body failed");
             });
         },
         "body failed", {untouched, false}},
        {"savepoint nested throws",
         [&](SQLite& c) {
             c.beginTransaction(TransactionMode::Deferred);
             insert(c, 4);
             // The error passes through the savepoint, which takes back row 5 and leaves the
             // caller's transaction open with row 4 in it. The test commits that afterwards, hence
             // the rows 1 to 4.
             c.savepoint([&] {
                 insert(c, 5);
                 throw std::runtime_error("body failed");
             });
         },
         "body failed", {{1, 2, 3, 4}, true}},
        {"savepoint nested in a savepoint",
         [&](SQLite& c) {
             c.savepoint([&] {
                 insert(c, 4);
                 // The inner error is caught inside the outer body, so the outer savepoint sees a
                 // normal end. Row 5 is undone with the inner savepoint, while 4 and the later 6
                 // are committed.
                 try {
                     c.savepoint([&] {
                         insert(c, 5);
                         throw std::runtime_error("inner failed");
                     });
                 } catch (const std::runtime_error&) {
                 }
                 insert(c, 6);
             });
         },
         "", {{1, 2, 3, 4, 6}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const auto connection = countingDatabase(folder / "a.db");
        std::string error;
        try {
            c.run(*connection);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(connection->inTransaction(), c.expected.inTransaction);
        // What the caller's transaction holds is its own to commit.
        if (connection->inTransaction())
            connection->commit();
        EXPECT_EQ(allRows(*connection, kAll), c.expected.rows);
    }
}

// A write in its own savepoint whose release (its commit) meets another
// connection's read lock fails busy and leaves no transaction behind: the
// next write is committed, seen by a connection opened afterwards, and the
// file takes a write lock from another connection at once.
TEST(StorageTransaction, ASavepointWhoseReleaseIsBusyEndsItsTransaction) {
    TempFolder folder;
    const fs::path path = folder / "a.db";
    countingDatabase(path)->close();
    const auto writer = SQLite::make(path);
    // The second argument is the busy timeout. A short one lets the release below wait briefly and
    // then give up, where the default would hold up the test.
    writer->open(false, 50);
    const auto reader = SQLite::make(path);
    reader->open(false);
    reader->beginTransaction(TransactionMode::Deferred);
    // A deferred transaction takes no lock until it first reads. This read takes the shared lock,
    // and the open transaction keeps it although the statement itself has been reset.
    EXPECT_EQ(allRows(*reader, kAll), kOneTwoThree);
    // The insert can run beside a reader; the commit needs the file to itself. The error therefore
    // comes from the release, after the body has returned, and the savepoint has to undo a write
    // that had succeeded.
    expectSQLiteError(caught([&] { writer->savepoint([&] { writer->exec("INSERT INTO t VALUES (4)"); }); }),
                      "Korvid.SQLite", 31, "Database is busy: command exec failed with error database is locked.");
    EXPECT_FALSE(writer->inTransaction());
    EXPECT_FALSE(writer->transactionLeftOpen());
    // The reader has to let go of its lock before the next write, whose release would otherwise
    // fail like the first.
    reader->commit();
    writer->savepoint([&] { writer->exec("INSERT INTO t VALUES (5)"); });
    EXPECT_FALSE(writer->inTransaction());
    const auto later = SQLite::make(path);
    later->open(false, 0);
    EXPECT_EQ(allRows(*later, kAll), (std::vector<int64_t>{1, 2, 3, 5}));
    // An exclusive lock with a timeout of 0 is refused at once if another connection holds a lock
    // on the file, so this shows that neither the writer nor the reader kept one.
    later->beginTransaction(TransactionMode::Exclusive);
    later->rollback();
}

// When the undo of a failed write fails too, the transaction it leaves is
// never committed: every later write and commit on the connection is
// refused with transactionLeftOpen, until a rollback or a close.
TEST(StorageTransaction, AnUndoThatFailsLeavesTheConnectionRefusingWrites) {
    auto insert = [](SQLite& c, int value) { c.exec("INSERT INTO t VALUES (" + std::to_string(value) + ")"); };
    // The body throws after its insert, which makes the savepoint undo it. Together with
    // failNextUndo this brings about the state under test: row 4 written, its transaction open and
    // the undo failed.
    auto failing = [&](SQLite& c) {
        c.savepoint([&] {
            insert(c, 4);
            throw std::runtime_error("body failed");
        });
    };
    const struct {
        const char* label;
        std::function<void(SQLite&)> run;
    } cases[] = {
        {"its own savepoint", failing},
        {"a savepoint nested in the caller's transaction",
         [&](SQLite& c) {
             c.beginTransaction(TransactionMode::Immediate);
             failing(c);
         }},
        {"a transaction of its own",
         [&](SQLite& c) {
             c.transaction(TransactionMode::Immediate, [&] {
                 insert(c, 4);
                 throw std::runtime_error("body failed");
             });
         }},
    };
    const std::string refused = "A failed write left a transaction that could not be ended: the connection refuses "
                                "writes until it is rolled back or closed [";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const auto connection = countingDatabase(folder / "a.db");
        // This is armed before the run and used up by the first undo in it, so the explicit
        // rollback further down works normally.
        connection->failNextUndo();
        // The caller still receives the body's own exception. That the undo failed shows in
        // transactionLeftOpen and not in the error.
        EXPECT_THROW(c.run(*connection), std::runtime_error);
        EXPECT_TRUE(connection->transactionLeftOpen());
        EXPECT_TRUE(connection->inTransaction());
        // The refusal names the call that was stopped. transaction reports beginTransaction, since
        // that is the step it fails in, before its body runs.
        expectSQLiteError(caught([&] { connection->savepoint([&] { insert(*connection, 5); }); }), "Korvid.SQLite",
                          24, refused + "savepoint].");
        expectSQLiteError(caught([&] { connection->transaction(TransactionMode::Deferred, [] {}); }),
                          "Korvid.SQLite", 24, refused + "beginTransaction].");
        expectSQLiteError(caught([&] { connection->commit(); }), "Korvid.SQLite", 24, refused + "commit].");
        connection->rollback();
        EXPECT_FALSE(connection->transactionLeftOpen());
        connection->savepoint([&] { insert(*connection, 6); });
        // Row 4 went with the rollback, row 5 was refused before it was written, and row 6 shows
        // that writing works again.
        EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 6}));
        // A close clears it as well.
        connection->failNextUndo();
        // The run inserts 4 a second time, which the unique key allows because the rollback
        // removed the first one.
        EXPECT_THROW(c.run(*connection), std::runtime_error);
        EXPECT_TRUE(connection->transactionLeftOpen());
        // Closing discards the open transaction and with it the second row 4. The state belongs to
        // the connection's open handle, so the reopened connection starts without it.
        connection->close();
        connection->open(false);
        EXPECT_FALSE(connection->transactionLeftOpen());
        connection->savepoint([&] { insert(*connection, 7); });
        EXPECT_EQ(allRows(*connection, kAll), (std::vector<int64_t>{1, 2, 3, 6, 7}));
    }
}

// The injected failure after an insert belongs to the connection it was
// armed on, and fires once.
TEST(StorageTransaction, FailureAfterInsertIsTheConnectionsOwn) {
    TempFolder folder;
    const auto armed = countingDatabase(folder / "a.db");
    const auto other = countingDatabase(folder / "b.db");
    armed->failNextWriteAfterInsert();
    // The failure is armed on the first connection alone, so the same call on this one returns
    // normally, even though it comes first.
    other->afterInsert("Korvid.Caller");
    // The component in the error is the one passed in, so the injected failure looks like a
    // failure of the caller's own write. The call after it returns, which shows that the failure
    // was used up.
    expectSQLiteError(caught([&] { armed->afterInsert("Korvid.Caller"); }), "Korvid.Caller", 30,
                      "SQLite function write failed with error injected failure.");
    armed->afterInsert("Korvid.Caller");
}

TEST(StorageBlob, IncrementalIO) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    connection->exec("CREATE TABLE t (data BLOB)");
    SQLiteStatement insert(connection->handle());
    insert.prepare("INSERT INTO t (data) VALUES (?)");
    // Incremental I/O can overwrite the bytes of a stored blob but not change its size. The row is
    // therefore inserted with 1000 zero bytes, and the content is written into them afterwards.
    insert.bindZeroBlob(1, 1000);
    insert.step();
    const int64_t rowId = connection->lastInsertRowId();

    // A length of 0 calls nothing, opened or not.
    SQLiteBlob unopened(connection->handle());
    unopened.write(nullptr, 0, 0);
    unopened.read(nullptr, 0, 5);
    EXPECT_EQ(unopened.bytes(), 0);

    SQLiteBlob blob(connection->handle());
    blob.open("t", "data", rowId, SQLiteBlob::readWrite);
    EXPECT_EQ(blob.bytes(), 1000);
    // Filling the buffer with 0xff first shows that the read replaced each byte; a buffer of zeros
    // would pass even if nothing had been read.
    Blob bytes(1000, 0xff);
    blob.read(bytes.data(), 1000, 0);
    EXPECT_EQ(bytes, Blob(1000, 0));
    const Blob piece = {1, 2, 3};
    // Offset 997 and length 3 end exactly at 1000, the last place where the piece fits. The two
    // failing calls below start at 998 and 999 and would end at 1001 and 1002; they are refused as
    // a whole and not shortened.
    blob.write(piece.data(), 3, 997);
    Blob tail(3);
    blob.read(tail.data(), 3, 997);
    EXPECT_EQ(tail, piece);
    expectSQLiteError(caught([&] { blob.read(tail.data(), 3, 998); }), "Korvid.SQLiteBlob", 30,
                      "SQLite function read failed with error SQL logic error.");
    expectSQLiteError(caught([&] { blob.write(piece.data(), 3, 999); }), "Korvid.SQLiteBlob", 30,
                      "SQLite function write failed with error SQL logic error.");
    blob.close();

    SQLiteBlob missing(connection->handle());
    expectSQLiteError(caught([&] { missing.open("t", "data", 99, SQLiteBlob::readOnly); }), "Korvid.SQLiteBlob", 30,
                      "SQLite function open failed with error no such rowid: 99.");
    // store compares the sizes first and refuses 3 bytes for a blob of 1000, since a shorter write
    // would leave the old bytes behind it. The error carries the caller's component and function
    // name, as passed in.
    expectSQLiteError(caught([&] { SQLiteBlob::store(connection->handle(), "t", "data", rowId, piece.data(), 3,
                                                     "Korvid.Caller", "set"); }),
                      "Korvid.Caller", 40, "Blob size mismatch for rowId 1 required 3, got 1000 [set].");
    EXPECT_EQ(SQLiteBlob::load(connection->handle(), "t", "data", rowId).size(), 1000u);
}


// Another connection's lock refuses a blob's opening as it refuses a
// statement, as a busy file, after the connection's own busy timeout.
TEST(StorageBlob, AnOpenThatMeetsAnotherConnectionsLockIsBusy) {
    TempFolder folder;
    const auto holder = SQLite::make(folder / "locked.db");
    holder->create(false);
    holder->exec("CREATE TABLE t (data BLOB)");
    holder->exec("INSERT INTO t (data) VALUES (zeroblob(10))");
    const int64_t rowId = holder->lastInsertRowId();
    const auto waiting = SQLite::make(folder / "locked.db");
    // The blob handle has no timeout of its own and follows the connection's. With 0 the conflict
    // below is reported at once.
    waiting->open(false, 0);
    EXPECT_EQ(waiting->busyTimeout(), 0);
    holder->beginTransaction(TransactionMode::Exclusive);
    SQLiteBlob blob(waiting->handle());
    expectSQLiteError(caught([&] { blob.open("t", "data", rowId, SQLiteBlob::readOnly); }), "Korvid.SQLiteBlob", 31,
                      "Database is busy: command open failed with error database is locked.");
    holder->rollback();
    // The same object can be opened after its open has failed. With the exclusive lock gone, the
    // call that was refused before now finds the 10 bytes.
    blob.open("t", "data", rowId, SQLiteBlob::readOnly);
    EXPECT_EQ(blob.bytes(), 10);
}

} // namespace KORVID_UNITY_ID
