#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace Korvid {

class SQLite;

// A statement of the program's own fixed text, prepared persistent at its
// first use and kept until the connection closes or this goes. The tables'
// statements are the connection's, one per slot (SQLite::keptStatement);
// one made on its own belongs to its maker. Registered with the connection,
// whose close finalizes it. Taken by one SQLiteStatement at a time (busy
// until it hands it back reset, its bindings cleared); one still taken when
// the connection closes is orphaned and its holder finalizes it. Neither
// copied nor moved: the connection holds its address.
class SQLiteKeptStatement {
public:
    // The statements the tables run, one slot each.
    enum class Slot : uint8_t {
#define KORVID_SQLITE_KEPT_STATEMENT(name, sql) name,
#include "Korvid_SQLiteKeptStatements.def"
#undef KORVID_SQLITE_KEPT_STATEMENT
    };
    static constexpr std::size_t slotCount =
#define KORVID_SQLITE_KEPT_STATEMENT(name, sql) 1 +
#include "Korvid_SQLiteKeptStatements.def"
#undef KORVID_SQLITE_KEPT_STATEMENT
        0;
    // The text of a slot's statement.
    static const char* textOf(Slot slot);

    SQLiteKeptStatement(SQLite& connection, std::string sql);
    ~SQLiteKeptStatement();
    SQLiteKeptStatement(const SQLiteKeptStatement&) = delete;
    SQLiteKeptStatement& operator=(const SQLiteKeptStatement&) = delete;

    SQLite& connection() const { return _connection; }
    const std::string& sql() const { return _sql; }
    // An orphaned one belongs to the closed handle, not to the connection.
    bool isPrepared() const { return _statement != nullptr && !_orphaned; }

private:
    friend class SQLite;
    friend class SQLiteStatement;

    // At the connection's close: finalized, or orphaned while taken.
    void release();

    SQLite& _connection;
    const std::string _sql;
    sqlite3_stmt* _statement = nullptr;
    bool _busy = false;
    bool _orphaned = false;
};

} // namespace Korvid
