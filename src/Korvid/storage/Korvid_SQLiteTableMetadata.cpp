// Writes and reads the key-value table kr_metadata of every database file.
#include "Korvid_SQLiteTableMetadata.h"

#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"

namespace Korvid {

namespace {

const std::string kSQLiteTableMetadataComponent = "Korvid.SQliteTableMetadata";
using MetadataSlot = SQLiteKeptStatement::Slot;

// The record's rowid; tests no handle, its callers do.
std::optional<int64_t> metadataRowId(SQLite& connection, const std::string& identifier) {
    // Callers run checkHandle first, since the handle is used here untested.
    SQLiteStatement statement(connection.handle());
    statement.prepare(connection, MetadataSlot::MetadataRowId);
    statement.bindText(1, identifier);
    // The identifier is the table's primary key, so one step is enough: it finds the single row or
    // none.
    if (!statement.step())
        return std::nullopt;
    return SQLiteStoredRow(statement, kSQLiteTableMetadataComponent).int64(0);
}

} // namespace

void SQLiteTableMetadata::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableMetadataComponent, "createTable");
    // The table keeps its implicit rowid, by which get and set address the data column. An
    // existing table is left as it is.
    connection->exec("CREATE TABLE IF NOT EXISTS kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT");
}

std::set<std::string> SQLiteTableMetadata::ids(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableMetadataComponent, "ids"));
    statement.prepare(*connection, MetadataSlot::MetadataIds);
    const SQLiteStoredRow row(statement, kSQLiteTableMetadataComponent);
    std::set<std::string> identifiers;
    // The one row object reads whichever row the statement stands on, so text(0) is taken anew
    // after each step.
    while (statement.step())
        identifiers.insert(row.text(0));
    return identifiers;
}

bool SQLiteTableMetadata::has(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    connection->checkHandle(kSQLiteTableMetadataComponent, "has");
    return metadataRowId(*connection, identifier).has_value();
}

std::optional<Blob> SQLiteTableMetadata::get(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableMetadataComponent, "get");
    const std::optional<int64_t> found = metadataRowId(*connection, identifier);
    if (!found)
        return std::nullopt;
    // The value is loaded by rowid, not through the look-up statement, which yields only the
    // rowid.
    return SQLiteBlob::load(handle, "kr_metadata", "data", *found);
}

void SQLiteTableMetadata::set(const std::shared_ptr<SQLite>& connection, const std::string& identifier,
                              const Blob& value) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableMetadataComponent, "set");
    const std::optional<int64_t> found = metadataRowId(*connection, identifier);
    SQLiteStatement statement(handle);
    statement.prepare(*connection, found ? MetadataSlot::MetadataUpdate : MetadataSlot::MetadataInsert);
    // The row is first written with a zero-filled value of the final length, because SQLite's
    // incremental blob writes cannot resize a value. For 5 bytes, the step stores five zeros and
    // the store below overwrites them. Update and insert share the parameter order: value, then
    // identifier.
    statement.bindZeroBlob(1, value.size());
    statement.bindText(2, identifier);
    statement.step();
    // An update leaves SQLite's last insert rowid alone, so the rowid found earlier is used. After
    // an insert it must be read before another insert on this connection changes it.
    const int64_t row = found ? *found : connection->lastInsertRowId();
    SQLiteBlob::store(handle, "kr_metadata", "data", row, value.data(), value.size(), kSQLiteTableMetadataComponent,
                      "set");
    statement.finalize();
}

void SQLiteTableMetadata::del(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableMetadataComponent, "del"));
    statement.prepare(*connection, MetadataSlot::MetadataDelete);
    statement.bindText(1, identifier);
    // An identifier with no record matches no row, and the call then changes nothing.
    statement.step();
}

} // namespace Korvid
