// The statements of fixed text that a connection keeps, the texts of the
// tables' slots, and their registration with the connection.
#include "Korvid_SQLiteKeptStatement.h"

#include "Korvid_SQLite.h"

#include <sqlite3.h>

namespace Korvid {

const char* SQLiteKeptStatement::textOf(Slot slot) {
    static const char* const texts[] = {
#define KORVID_SQLITE_KEPT_STATEMENT(name, sql) sql,
#include "Korvid_SQLiteKeptStatements.def"
#undef KORVID_SQLITE_KEPT_STATEMENT
    };
    return texts[static_cast<std::size_t>(slot)];
}

SQLiteKeptStatement::SQLiteKeptStatement(SQLite& connection, std::string sql)
    : _connection(connection), _sql(std::move(sql)) {
    _connection.registerStatement(this);
}

SQLiteKeptStatement::~SQLiteKeptStatement() {
    _connection.unregisterStatement(this);
    // A holder never outlives the statement it took.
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
