// Writes and reads the kr_attachment table: one encoded document per attachment and key.
#include "Korvid_SQLiteTableAttachment.h"

#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"

#include <algorithm>
#include <set>
#include <string>

namespace Korvid {

namespace {
const std::string kSQLiteTableAttachmentComponent = "Korvid.SQLiteTableAttachment";
const std::string kTable = "kr_attachment";
const std::string kDataColumn = "data";

void bindDocumentKey(SQLiteStatement& statement, int first, const UUId& attachment,
                     const SQLiteTableAttachment::Key& key) {
    statement.bindText(first, attachment);
    statement.bindText(first + 1, key.first);
    statement.bindText(first + 2, key.second);
}
} // namespace

SQLiteTableAttachment::SQLiteTableAttachment(SQLite& connection)
    : _connection(connection),
      _keys(connection, "SELECT instance_id, concept_rid FROM kr_attachment WHERE attachment_rid=?"),
      _rowId(connection, "SELECT rowid FROM kr_attachment WHERE attachment_rid=? AND instance_id=? AND concept_rid=?"),
      _get(connection,
           "SELECT rowid, data FROM kr_attachment WHERE attachment_rid=? AND instance_id=? AND concept_rid=?"),
      _set(connection,
           "INSERT OR REPLACE INTO kr_attachment (data, attachment_rid, instance_id, concept_rid) VALUES (?,?,?,?)"),
      _delete(connection, "DELETE FROM kr_attachment WHERE attachment_rid=? AND instance_id=? AND concept_rid=?") {}

void SQLiteTableAttachment::createTable() {
    _connection.checkHandle(kSQLiteTableAttachmentComponent, "createTable");
    _connection.exec("CREATE TABLE IF NOT EXISTS kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT "
                     "NULL, concept_rid TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, "
                     "concept_rid)) STRICT");
}

bool SQLiteTableAttachment::hasTables() {
    static const std::set<std::string> required = {"kr_attachment", "kr_blob", "kr_metadata"};
    const std::set<std::string> tables = _connection.tables();
    return std::includes(tables.begin(), tables.end(), required.begin(), required.end());
}

std::vector<SQLiteTableAttachment::Key> SQLiteTableAttachment::keys(const UUId& attachment) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableAttachmentComponent, "keys"));
    statement.prepare(_keys);
    statement.bindText(1, attachment);
    std::vector<Key> keys;
    while (statement.step())
        keys.emplace_back(statement.columnUUId(0), statement.columnUUId(1));
    return keys;
}

std::optional<int64_t> SQLiteTableAttachment::rowId(const UUId& attachment, const Key& key) {
    SQLiteStatement statement(_connection.handle());
    statement.prepare(_rowId);
    bindDocumentKey(statement, 1, attachment, key);
    if (!statement.step())
        return std::nullopt;
    return statement.columnInt64(0);
}

bool SQLiteTableAttachment::has(const UUId& attachment, const Key& key) {
    _connection.checkHandle(kSQLiteTableAttachmentComponent, "has");
    return rowId(attachment, key).has_value();
}

std::optional<Blob> SQLiteTableAttachment::get(const UUId& attachment, const Key& key) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableAttachmentComponent, "get");
    // The row and its bytes in one read; what is not a blob is left to the
    // blob reader, which refuses it as before.
    SQLiteStatement statement(handle);
    statement.prepare(_get);
    bindDocumentKey(statement, 1, attachment, key);
    if (!statement.step())
        return std::nullopt;
    if (std::optional<Blob> bytes = statement.columnBlob(1))
        return bytes;
    return SQLiteBlob::load(handle, kTable, kDataColumn, statement.columnInt64(0));
}

bool SQLiteTableAttachment::set(const UUId& attachment, const Key& key, const Blob& document) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableAttachmentComponent, "set");
    // One INSERT carries the whole document, so it is atomic by itself: a
    // failure leaves no row and brings a replaced one back, with no
    // savepoint around it.
    _connection.afterInsert(kSQLiteTableAttachmentComponent);
    SQLiteStatement statement(handle);
    statement.prepare(_set);
    statement.bindBlob(1, document.data(), document.size());
    bindDocumentKey(statement, 2, attachment, key);
    statement.step();
    const int64_t inserted = _connection.lastInsertRowId();
    if (inserted == -1)
        throw SQLiteErrors::functionFailed(kSQLiteTableAttachmentComponent, "set", "-1");
    return inserted != 0;
}

bool SQLiteTableAttachment::del(const UUId& attachment, const Key& key) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableAttachmentComponent, "del"));
    statement.prepare(_delete);
    bindDocumentKey(statement, 1, attachment, key);
    statement.step();
    return _connection.changes() != 0;
}

} // namespace Korvid
