// Writes and reads the kr_attachment table: one encoded document per attachment and key.
#include "Korvid_SQLiteTableAttachment.h"

#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"

#include <algorithm>
#include <set>
#include <string>

namespace Korvid {

namespace {
// Keeps each encoded document in one kr_attachment row, found by attachment, instance id and
// concept id. An operation takes one of the connection's kept statements, binds the three ids
// through bindDocumentKey where it addresses one document, and reads rows through SQLiteStoredRow.
// Writes learn their outcome from the connection's last row id or change count, which must be read
// before anything else writes on that connection. Absent documents are ordinary results, reported
// as nullopt or false.
const std::string kSQLiteTableAttachmentComponent = "Korvid.SQLiteTableAttachment";
const std::string kTable = "kr_attachment";
const std::string kDataColumn = "data";
using AttachmentSlot = SQLiteKeptStatement::Slot;

// Fills three consecutive parameters starting at first. Lookups and deletes start at 1; set starts
// at 2, after the document, and so fills 2, 3 and 4. The order must match the kept statements'
// text.
void bindDocumentKey(SQLiteStatement& statement, int first, const UUId& attachment,
                     const SQLiteTableAttachment::Key& key) {
    statement.bindText(first, attachment);
    statement.bindText(first + 1, key.first);
    statement.bindText(first + 2, key.second);
}
} // namespace

void SQLiteTableAttachment::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableAttachmentComponent, "createTable");
    // An existing table is left as it is, whatever its columns. The table keeps SQLite's implicit
    // row id beside its three-part key, and rowId and the blob reader in get depend on it.
    connection->exec("CREATE TABLE IF NOT EXISTS kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT "
                     "NULL, concept_rid TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, "
                     "concept_rid)) STRICT");
}

bool SQLiteTableAttachment::hasTables(const std::shared_ptr<SQLite>& connection) {
    static const std::set<std::string> required = {"kr_attachment", "kr_blob", "kr_metadata"};
    const std::set<std::string> tables = connection->tables();
    // std::includes needs both ranges sorted, which std::set provides. A file with kr_stream as
    // well still passes; one without kr_blob doesn't.
    return std::includes(tables.begin(), tables.end(), required.begin(), required.end());
}

std::vector<SQLiteTableAttachment::Key> SQLiteTableAttachment::keys(const std::shared_ptr<SQLite>& connection,
                                                                    const UUId& attachment) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableAttachmentComponent, "keys"));
    statement.prepare(*connection, AttachmentSlot::AttachmentKeys);
    statement.bindText(1, attachment);
    // Can be made before the first step: it only refers to the statement, and reads whichever row
    // is current when a getter is called.
    const SQLiteStoredRow row(statement, kSQLiteTableAttachmentComponent);
    std::vector<Key> keys;
    while (statement.step())
        keys.emplace_back(row.uuid(0), row.uuid(1));
    return keys;
}

// Uses the connection's handle without checking it, so a new caller has to call checkHandle first,
// as has does. The id is read before the statement goes out of scope and returns to the
// connection.
std::optional<int64_t> SQLiteTableAttachment::rowId(const std::shared_ptr<SQLite>& connection, const UUId& attachment,
                                                    const Key& key) {
    SQLiteStatement statement(connection->handle());
    statement.prepare(*connection, AttachmentSlot::AttachmentRowId);
    bindDocumentKey(statement, 1, attachment, key);
    if (!statement.step())
        return std::nullopt;
    return SQLiteStoredRow(statement, kSQLiteTableAttachmentComponent).int64(0);
}

bool SQLiteTableAttachment::has(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key) {
    connection->checkHandle(kSQLiteTableAttachmentComponent, "has");
    return rowId(connection, attachment, key).has_value();
}

std::optional<Blob> SQLiteTableAttachment::get(const std::shared_ptr<SQLite>& connection, const UUId& attachment,
                                               const Key& key) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableAttachmentComponent, "get");
    // The row and its bytes in one read; what is not a blob is left to the
    // blob reader, which refuses it as before.
    SQLiteStatement statement(handle);
    statement.prepare(*connection, AttachmentSlot::AttachmentGet);
    bindDocumentKey(statement, 1, attachment, key);
    if (!statement.step())
        return std::nullopt;
    const SQLiteStoredRow row(statement, kSQLiteTableAttachmentComponent);
    // Column 1 holds the bytes and column 0 the row id. An empty document comes back as an engaged
    // optional with no bytes and returns here; only a value that isn't a blob, such as NULL, goes
    // on to the load.
    if (std::optional<Blob> bytes = row.blob(1))
        return bytes;
    return SQLiteBlob::load(handle, kTable, kDataColumn, row.int64(0));
}

bool SQLiteTableAttachment::set(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key,
                                const Blob& document) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableAttachmentComponent, "set");
    // One INSERT carries the whole document, so it is atomic by itself: a
    // failure leaves no row and brings a replaced one back, with no
    // savepoint around it.
    connection->afterInsert(kSQLiteTableAttachmentComponent);
    SQLiteStatement statement(handle);
    statement.prepare(*connection, AttachmentSlot::AttachmentSet);
    // The bytes aren't copied, so document must stay unchanged until the statement is given back.
    // The statement is local and ends before the caller's reference does.
    statement.bindBlob(1, document.data(), document.size());
    bindDocumentKey(statement, 2, attachment, key);
    statement.step();
    // The connection has one last row id, overwritten by the next insert, so it is taken directly
    // after the step.
    const int64_t inserted = connection->lastInsertRowId();
    // A row id of -1 counts as a failed call and raises, while 0, which SQLite reports when the
    // connection has inserted nothing yet, becomes false.
    if (inserted == -1)
        throw SQLiteErrors::functionFailed(kSQLiteTableAttachmentComponent, "set", "-1");
    return inserted != 0;
}

bool SQLiteTableAttachment::del(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableAttachmentComponent, "del"));
    statement.prepare(*connection, AttachmentSlot::AttachmentDelete);
    bindDocumentKey(statement, 1, attachment, key);
    statement.step();
    // Deleting a key that isn't there is no error: the statement changes 0 rows and the answer is
    // false.
    return connection->changes() != 0;
}

} // namespace Korvid
