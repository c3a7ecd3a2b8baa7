#include "Korvid_SQLiteTableMetadata.h"

#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteStatement.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.SQliteTableMetadata";
}

void SQLiteTableMetadata::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "createTable");
    connection->exec("CREATE TABLE IF NOT EXISTS kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT");
}

std::set<std::string> SQLiteTableMetadata::ids(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kComponent, "ids"));
    statement.prepare(*connection, "SELECT identifier FROM kr_metadata");
    std::set<std::string> identifiers;
    while (statement.step())
        identifiers.insert(statement.columnText(0));
    return identifiers;
}

bool SQLiteTableMetadata::has(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    connection->checkHandle(kComponent, "has");
    return connection->rowId("kr_metadata", "identifier", identifier).has_value();
}

std::optional<Blob> SQLiteTableMetadata::get(const std::shared_ptr<SQLite>& connection,
                                             const std::string& identifier) {
    sqlite3* handle = connection->checkHandle(kComponent, "get");
    const std::optional<int64_t> rowId = connection->rowId("kr_metadata", "identifier", identifier);
    if (!rowId)
        return std::nullopt;
    return SQLiteBlob::load(handle, "kr_metadata", "data", *rowId);
}

void SQLiteTableMetadata::set(const std::shared_ptr<SQLite>& connection, const std::string& identifier,
                              const Blob& value) {
    sqlite3* handle = connection->checkHandle(kComponent, "set");
    const std::optional<int64_t> found = connection->rowId("kr_metadata", "identifier", identifier);
    SQLiteStatement statement(handle);
    statement.prepare(*connection, found ? "UPDATE kr_metadata SET data=? WHERE identifier=?"
                                         : "INSERT INTO kr_metadata (data, identifier) VALUES (?, ?)");
    statement.bindZeroBlob(1, value.size());
    statement.bindText(2, identifier);
    statement.step();
    const int64_t rowId = found ? *found : connection->lastInsertRowId();
    SQLiteBlob::store(handle, "kr_metadata", "data", rowId, value.data(), value.size(), kComponent, "set");
    statement.finalize();
}

void SQLiteTableMetadata::del(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    SQLiteStatement statement(connection->checkHandle(kComponent, "del"));
    statement.prepare(*connection, "DELETE FROM kr_metadata WHERE identifier=?");
    statement.bindText(1, identifier);
    statement.step();
}

} // namespace Korvid
