#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteKeptStatement.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace Korvid {

// The key-value table kr_metadata of every database file. Knows nothing of
// what the records mean (SQLiteHelper does). Over a borrowed connection,
// which must outlive it; owns its statements. Opens no transaction.
class SQLiteTableMetadata {
public:
    explicit SQLiteTableMetadata(SQLite& connection);
    SQLiteTableMetadata(const SQLiteTableMetadata&) = delete;
    SQLiteTableMetadata& operator=(const SQLiteTableMetadata&) = delete;

    SQLite& connection() const { return _connection; }

    void createTable();
    std::set<std::string> ids();
    bool has(const std::string& identifier);
    // Nothing for a missing record; an empty value is an empty vector.
    std::optional<Blob> get(const std::string& identifier);
    // Inserts, or replaces the value keeping the row and its rowid.
    void set(const std::string& identifier, const Blob& value);
    void del(const std::string& identifier);

private:
    std::optional<int64_t> rowId(const std::string& identifier);

    SQLite& _connection;
    SQLiteKeptStatement _ids;
    SQLiteKeptStatement _rowId;
    SQLiteKeptStatement _update;
    SQLiteKeptStatement _insert;
    SQLiteKeptStatement _delete;
};

} // namespace Korvid
