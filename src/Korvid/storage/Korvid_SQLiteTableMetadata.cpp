// Writes and reads the key-value table kr_metadata of every database file.
#include "Korvid_SQLiteTableMetadata.h"

#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteStatement.h"

namespace Korvid {

namespace {
const std::string kSQLiteTableMetadataComponent = "Korvid.SQliteTableMetadata";
}

SQLiteTableMetadata::SQLiteTableMetadata(SQLite& connection)
    : _connection(connection), _ids(connection, "SELECT identifier FROM kr_metadata"),
      _rowId(connection, "SELECT rowid FROM kr_metadata WHERE identifier=?"),
      _update(connection, "UPDATE kr_metadata SET data=? WHERE identifier=?"),
      _insert(connection, "INSERT INTO kr_metadata (data, identifier) VALUES (?, ?)"),
      _delete(connection, "DELETE FROM kr_metadata WHERE identifier=?") {}

void SQLiteTableMetadata::createTable() {
    _connection.checkHandle(kSQLiteTableMetadataComponent, "createTable");
    _connection.exec("CREATE TABLE IF NOT EXISTS kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT");
}

std::optional<int64_t> SQLiteTableMetadata::rowId(const std::string& identifier) {
    SQLiteStatement statement(_connection.handle());
    statement.prepare(_rowId);
    statement.bindText(1, identifier);
    if (!statement.step())
        return std::nullopt;
    return statement.columnInt64(0);
}

std::set<std::string> SQLiteTableMetadata::ids() {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableMetadataComponent, "ids"));
    statement.prepare(_ids);
    std::set<std::string> identifiers;
    while (statement.step())
        identifiers.insert(statement.columnText(0));
    return identifiers;
}

bool SQLiteTableMetadata::has(const std::string& identifier) {
    _connection.checkHandle(kSQLiteTableMetadataComponent, "has");
    return rowId(identifier).has_value();
}

std::optional<Blob> SQLiteTableMetadata::get(const std::string& identifier) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableMetadataComponent, "get");
    const std::optional<int64_t> found = rowId(identifier);
    if (!found)
        return std::nullopt;
    return SQLiteBlob::load(handle, "kr_metadata", "data", *found);
}

void SQLiteTableMetadata::set(const std::string& identifier, const Blob& value) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableMetadataComponent, "set");
    const std::optional<int64_t> found = rowId(identifier);
    SQLiteStatement statement(handle);
    statement.prepare(found ? _update : _insert);
    statement.bindZeroBlob(1, value.size());
    statement.bindText(2, identifier);
    statement.step();
    const int64_t row = found ? *found : _connection.lastInsertRowId();
    SQLiteBlob::store(handle, "kr_metadata", "data", row, value.data(), value.size(), kSQLiteTableMetadataComponent, "set");
    statement.finalize();
}

void SQLiteTableMetadata::del(const std::string& identifier) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableMetadataComponent, "del"));
    statement.prepare(_delete);
    statement.bindText(1, identifier);
    statement.step();
}

} // namespace Korvid
