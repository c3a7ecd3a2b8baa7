// One prepared SQLite statement over an open connection, finalized when it goes out of scope.
#include "Korvid_SQLiteStatement.h"

#include "Korvid_SQLiteErrors.h"

#include <sqlite3.h>

#include <new>
#include <stdexcept>

namespace Korvid {

namespace {
const std::string kSQLiteStatementComponent = "Korvid.SQLiteStatement";

// A locked file keeps its own error, as it does when a step meets it.
Error prepareFailure(int result, const std::string& message) {
    // The low byte is the primary code, so extended forms count too: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    if ((result & 0xff) == SQLITE_BUSY)
        return SQLiteErrors::databaseBusy(kSQLiteStatementComponent, "prepare", message);
    return SQLiteErrors::functionFailed(kSQLiteStatementComponent, "prepare", message);
}
} // namespace

SQLiteStatement::~SQLiteStatement() { finalize(); }

void SQLiteStatement::prepare(const std::string& sql) {
    finalize();
    const int result = sqlite3_prepare_v2(_connection, sql.c_str(), -1, &_statement, nullptr);
    if (result != SQLITE_OK) {
        // A failed prepare leaves the pointer null, so this makes no SQLite call and errorMessage
        // still reads the prepare's own error.
        finalize();
        throw prepareFailure(result, errorMessage());
    }
}

void SQLiteStatement::prepare(SQLiteKeptStatement& kept) {
    finalize();
    // Already taken by another holder, as when the same query runs nested: this one gets a private
    // statement of the same text, which finalize destroys instead of handing back.
    if (kept._busy) {
        prepare(kept._sql);
        return;
    }
    if (kept._statement == nullptr) {
        const int result = sqlite3_prepare_v3(_connection, kept._sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                              &kept._statement, nullptr);
        if (result != SQLITE_OK) {
            sqlite3_finalize(kept._statement);
            // Left null and not busy, so the next use tries to prepare it again.
            kept._statement = nullptr;
            throw prepareFailure(result, errorMessage());
        }
    }
    kept._busy = true;
    _kept = &kept;
    _statement = kept._statement;
}

// Compiles the first statement and returns the text after it: "SELECT 1; SELECT 2" gives " SELECT
// 2". The tail points into sql, hence the copy.
std::string SQLiteStatement::prepareFirst(const std::string& sql) {
    finalize();
    const char* tail = nullptr;
    const int result = sqlite3_prepare_v2(_connection, sql.c_str(), -1, &_statement, &tail);
    if (result != SQLITE_OK) {
        finalize();
        throw prepareFailure(result, errorMessage());
    }
    return tail == nullptr ? std::string() : std::string(tail);
}

bool SQLiteStatement::step() {
    if (_statement == nullptr)
        throw SQLiteErrors::functionFailed(kSQLiteStatementComponent, "step", sqlite3_errstr(SQLITE_MISUSE));
    // Read before the step, because a failing step can roll the transaction back by itself and the
    // state afterwards would no longer tell. Autocommit is 0 inside a transaction.
    const bool wasInTransaction = sqlite3_get_autocommit(_connection) == 0;
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    if (result == SQLITE_BUSY)
        throw SQLiteErrors::endingTransaction(SQLiteErrors::databaseBusy(kSQLiteStatementComponent, "step", errorMessage()),
                                              _connection, wasInTransaction);
    throw SQLiteErrors::endingTransaction(SQLiteErrors::functionFailed(kSQLiteStatementComponent, "step", errorMessage()),
                                          _connection, wasInTransaction);
}

// Makes the statement ready to step again with its bindings kept. The code sqlite3_reset returns
// repeats the last step's error, which step has already thrown.
void SQLiteStatement::reset() {
    if (_statement != nullptr)
        sqlite3_reset(_statement);
}

void SQLiteStatement::finalize() {
    if (_kept != nullptr) {
        if (_kept->_orphaned) {
            // Its connection closed while this held it.
            sqlite3_finalize(_statement);
            // Cleared so that the kept object's destructor does not finalize the same statement a
            // second time.
            _kept->_statement = nullptr;
            _kept->_orphaned = false;
        } else {
            // The reset ends the statement's hold on the database. The bindings go too, since
            // bindBlob leaves pointers to the caller's memory in them and the statement outlives
            // this holder.
            sqlite3_reset(_statement);
            sqlite3_clear_bindings(_statement);
        }
        _kept->_busy = false;
        _kept = nullptr;
        _statement = nullptr;
    } else if (_statement != nullptr) {
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

void SQLiteStatement::requirePrepared(const char* name) const {
    // Some binds of the library read through the statement unchecked.
    if (_statement == nullptr)
        throw SQLiteErrors::functionFailed(kSQLiteStatementComponent, name, sqlite3_errstr(SQLITE_MISUSE));
}

void SQLiteStatement::checkBind(int result, const char* name) const {
    if (result != SQLITE_OK)
        throw SQLiteErrors::functionFailed(kSQLiteStatementComponent, name, errorMessage());
}

void SQLiteStatement::bindInt32(int index, int32_t value) {
    requirePrepared("bindInt32");
    checkBind(sqlite3_bind_int(_statement, index, value), "bindInt32");
}

void SQLiteStatement::bindInt64(int index, int64_t value) {
    requirePrepared("bindInt64");
    checkBind(sqlite3_bind_int64(_statement, index, value), "bindInt64");
}

void SQLiteStatement::bindDouble(int index, double value) {
    requirePrepared("bindDouble");
    checkBind(sqlite3_bind_double(_statement, index, value), "bindDouble");
}

// Parameters count from 1, as in the other binds. The length -1 reads up to the first zero byte,
// and SQLITE_TRANSIENT has SQLite copy the text, so the string may go after the call.
void SQLiteStatement::bindText(int index, const std::string& text) {
    requirePrepared("bindText");
    checkBind(sqlite3_bind_text(_statement, index, text.c_str(), -1, SQLITE_TRANSIENT), "bindText");
}

// Binds a blob of zeros given by its length alone, so no buffer of that size is needed here.
void SQLiteStatement::bindZeroBlob(int index, uint64_t size) {
    requirePrepared("bindZeroBlob");
    checkBind(sqlite3_bind_zeroblob64(_statement, index, size), "bindZeroBlob");
}

void SQLiteStatement::bindBlob(int index, const uint8_t* data, uint64_t size) {
    requirePrepared("bindBlob");
    // A null pointer would bind NULL, not an empty blob.
    static const uint8_t empty = 0;
    // SQLITE_STATIC takes no copy: the caller's bytes must stay alive and unchanged until the
    // parameter is bound anew or the statement is finalized or handed back.
    checkBind(sqlite3_bind_blob64(_statement, index, size == 0 ? &empty : data, size, SQLITE_STATIC), "bindBlob");
}

// Columns count from 0 and are valid after a step that returned true. A NULL reads as 0 here and
// in the next two; columnText throws instead.
int32_t SQLiteStatement::columnInt32(int index) const { return sqlite3_column_int(_statement, index); }

int64_t SQLiteStatement::columnInt64(int index) const { return sqlite3_column_int64(_statement, index); }

double SQLiteStatement::columnDouble(int index) const { return sqlite3_column_double(_statement, index); }

std::string SQLiteStatement::columnText(int index) const {
    // The type before the text: a conversion makes it undefined.
    if (sqlite3_column_type(_statement, index) == SQLITE_NULL)
        throw std::logic_error("SQLiteStatement::columnText: column " + std::to_string(index) + " holds NULL");
    const unsigned char* text = sqlite3_column_text(_statement, index);
    // A value the library could not convert to text for want of memory.
    if (text == nullptr)
        throw std::bad_alloc();
    // Copied because SQLite's text pointer lasts only until the next step, reset or finalize.
    return std::string(reinterpret_cast<const char*>(text));
}

// The message belongs to the connection, not to this statement, so it must be read before another
// call on the connection replaces it.
std::string SQLiteStatement::errorMessage() const { return sqlite3_errmsg(_connection); }

} // namespace Korvid
