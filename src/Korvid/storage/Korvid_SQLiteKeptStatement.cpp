// The statements of fixed text that tables own, and their registration with
// the connection.
#include "Korvid_SQLiteKeptStatement.h"

#include "Korvid_SQLite.h"

#include <sqlite3.h>

namespace Korvid {

SQLiteKeptStatement::SQLiteKeptStatement(SQLite& connection, std::string sql)
    : _connection(connection), _sql(std::move(sql)) {
    _connection.registerStatement(this);
}

SQLiteKeptStatement::~SQLiteKeptStatement() {
    _connection.unregisterStatement(this);
    // A holder never outlives the table that owns the statement.
    sqlite3_finalize(_statement);
}

void SQLiteKeptStatement::release() {
    if (_busy) {
        _orphaned = true;
        return;
    }
    sqlite3_finalize(_statement);
    _statement = nullptr;
}

} // namespace Korvid
