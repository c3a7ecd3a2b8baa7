#include "Korvid_SQLiteStatement.h"

#include "Korvid_SQLiteErrors.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.SQLiteStatement";

// A locked file keeps its own error, as it does when a step meets it.
Error prepareFailure(int result, const std::string& message) {
    if ((result & 0xff) == SQLITE_BUSY)
        return SQLiteErrors::databaseBusy(kComponent, "prepare", message);
    return SQLiteErrors::functionFailed(kComponent, "prepare", message);
}
} // namespace

SQLiteStatement::~SQLiteStatement() { finalize(); }

void SQLiteStatement::prepare(const std::string& sql) {
    finalize();
    const int result = sqlite3_prepare_v2(_connection, sql.c_str(), -1, &_statement, nullptr);
    if (result != SQLITE_OK) {
        finalize();
        throw prepareFailure(result, errorMessage());
    }
}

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
        throw SQLiteErrors::functionFailed(kComponent, "step", sqlite3_errstr(SQLITE_MISUSE));
    const bool wasInTransaction = sqlite3_get_autocommit(_connection) == 0;
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    if (result == SQLITE_BUSY)
        throw SQLiteErrors::endingTransaction(SQLiteErrors::databaseBusy(kComponent, "step", errorMessage()),
                                              _connection, wasInTransaction);
    throw SQLiteErrors::endingTransaction(SQLiteErrors::functionFailed(kComponent, "step", errorMessage()),
                                          _connection, wasInTransaction);
}

void SQLiteStatement::reset() {
    if (_statement != nullptr)
        sqlite3_reset(_statement);
}

void SQLiteStatement::finalize() {
    if (_statement != nullptr) {
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

void SQLiteStatement::requirePrepared(const char* name) const {
    // Some binds of the library read through the statement unchecked.
    if (_statement == nullptr)
        throw SQLiteErrors::functionFailed(kComponent, name, sqlite3_errstr(SQLITE_MISUSE));
}

void SQLiteStatement::checkBind(int result, const char* name) const {
    if (result != SQLITE_OK)
        throw SQLiteErrors::functionFailed(kComponent, name, errorMessage());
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

void SQLiteStatement::bindText(int index, const std::string& text) {
    requirePrepared("bindText");
    checkBind(sqlite3_bind_text(_statement, index, text.c_str(), -1, SQLITE_TRANSIENT), "bindText");
}

void SQLiteStatement::bindZeroBlob(int index, uint64_t size) {
    requirePrepared("bindZeroBlob");
    checkBind(sqlite3_bind_zeroblob64(_statement, index, size), "bindZeroBlob");
}

int32_t SQLiteStatement::columnInt32(int index) const { return sqlite3_column_int(_statement, index); }

int64_t SQLiteStatement::columnInt64(int index) const { return sqlite3_column_int64(_statement, index); }

double SQLiteStatement::columnDouble(int index) const { return sqlite3_column_double(_statement, index); }

std::string SQLiteStatement::columnText(int index) const {
    const unsigned char* text = sqlite3_column_text(_statement, index);
    if (text == nullptr)
        throw std::logic_error("SQLiteStatement::columnText of a NULL column " + std::to_string(index));
    return std::string(reinterpret_cast<const char*>(text));
}

std::string SQLiteStatement::errorMessage() const { return sqlite3_errmsg(_connection); }

} // namespace Korvid
