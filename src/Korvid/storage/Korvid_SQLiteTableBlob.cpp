// The whole-blob operations of the blob table; ranges, reservations and
// streams are in Korvid_SQLiteTableBlobRanges.cpp.
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <algorithm>

namespace Korvid {

namespace {
const std::string kSQLiteTableBlobComponent = "Korvid.SQLiteTableBlob ";

// The bytes of a one-row blob; a row that holds another count than its
// size column says (a damaged file) is refused rather than handed over.
Blob loadWholeRow(sqlite3* handle, int64_t rowId, int64_t size, const char* operation) {
    Blob bytes = SQLiteBlob::load(handle, "kr_blob", "data", rowId);
    if (static_cast<int64_t>(bytes.size()) != size)
        throw SQLiteErrors::blobSizeMismatch(kSQLiteTableBlobComponent, operation, rowId, static_cast<uint64_t>(size), bytes.size());
    return bytes;
}

// The first row of each present id out of `rows` (rowId, chunked, layout,
// size), frozen or not, handed to `each` while stepped; a chunked blob is
// more than a whole-blob read takes.
template <class Each>
void eachDatasRow(sqlite3* handle, SQLiteKeptStatement& rows, const std::set<BlobId>& blobIds, Each each) {
    SQLiteStatement statement(handle);
    statement.prepare(rows);
    for (const BlobId& blobId : blobIds) {
        statement.bindText(1, blobId);
        if (statement.step()) {
            if (statement.columnInt32(1) != 0)
                throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "datas", blobId);
            each(BlobInfo(blobId, statement.columnBlobLayout(2), static_cast<uint64_t>(statement.columnInt64(3)), false,
                          statement.columnInt64(0)));
        }
        statement.reset();
    }
}

std::shared_ptr<BlobInfo> blobInfoOfRow(const SQLiteStatement& statement, const BlobId& blobId) {
    return BlobInfo::make(blobId, statement.columnBlobLayout(0), static_cast<uint64_t>(statement.columnInt64(1)),
                          statement.columnInt32(2) != 0, statement.columnInt64(3));
}
} // namespace

SQLiteTableBlob::SQLiteTableBlob(SQLite& connection)
    : _connection(connection),
      _insert(connection, "INSERT OR IGNORE INTO kr_blob (identifier, layout, size, end, data) VALUES (?, ?, ?, ?, ?)"),
      _first(connection, "SELECT rowId, chunked, frozen, size FROM kr_blob WHERE identifier=? AND start=0"),
      _datas(connection, "SELECT rowId, chunked, layout, size FROM kr_blob WHERE identifier=? AND start=0"),
      _ids(connection, "SELECT identifier FROM kr_blob WHERE start=0 and frozen=1"),
      _info(connection, "SELECT layout, size, chunked, rowId FROM kr_blob WHERE identifier=? AND start=0 and frozen=1"),
      _statistics(connection,
                  "select COUNT(size), SUM(size), MIN(size), MAX(size) from kr_blob WHERE start=0 and frozen=1"),
      _delete(connection, "DELETE FROM kr_blob WHERE identifier=?"),
      _deleteRows(connection, "DELETE from kr_blob WHERE identifier=?"),
      _firstSize(connection, "SELECT size FROM kr_blob WHERE identifier=? AND start=0"),
      _reserve(connection, "INSERT OR IGNORE INTO kr_blob (identifier, layout, size, chunked, start, end, frozen, "
                           "data) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
      _reserveStream(connection, "INSERT INTO kr_blob (identifier, layout, size, chunked, start, end, frozen, "
                                 "stream, data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      _locate(connection, "SELECT rowid, chunked, frozen, start, end, size FROM kr_blob WHERE identifier=? AND ? "
                          "BETWEEN start AND end"),
      _locateStream(connection, "SELECT rowid,  chunked, frozen, start, end, size FROM kr_blob WHERE identifier=? "
                                "AND ? BETWEEN start AND end and stream=1"),
      _freeze(connection, "UPDATE kr_blob SET frozen = 1 WHERE identifier=?"),
      _firstFrozen(connection, "SELECT frozen from kr_blob WHERE identifier=? ORDER BY start LIMIT 1"),
      _reserved(connection, "SELECT layout, size FROM kr_blob WHERE identifier=? AND start=0 and frozen=0"),
      _rename(connection, "UPDATE kr_blob SET identifier=?, frozen=1, stream=0 WHERE identifier=?"),
      _rowId(connection, "SELECT rowid FROM kr_blob WHERE identifier=?") {}

std::string SQLiteTableBlob::streamIdentifier(const UUId& streamId) { return "sid-" + streamId.encoded(); }

void SQLiteTableBlob::createTable() {
    _connection.checkHandle(kSQLiteTableBlobComponent, "createTable");
    if (_connection.maxLength() < requiredMaxLength)
        throw SQLiteTableBlobErrors::maxLengthTooSmall(kSQLiteTableBlobComponent, "createTable", _connection.maxLength(),
                                                       requiredMaxLength);
    _connection.exec("CREATE TABLE IF NOT EXISTS kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, "
                     "chunked INTEGER DEFAULT 0, start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER "
                     "DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start)) STRICT");
}

bool SQLiteTableBlob::create(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobComponent, "create");
    const uint64_t size = bytes.size();
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobComponent, "create", "blob size", size);
    if (size > chunkSize())
        throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "create", blobId);
    return _connection.savepoint([&] {
        SQLiteStatement statement(handle);
        statement.prepare(_insert);
        statement.bindText(1, blobId);
        statement.bindText(2, layout);
        statement.bindInt64(3, static_cast<int64_t>(size));
        statement.bindInt64(4, size == 0 ? 0 : static_cast<int64_t>(size - 1));
        statement.bindZeroBlob(5, size);
        statement.step();
        const bool inserted = _connection.changes() != 0;
        if (size != 0 && inserted) {
            _connection.afterInsert(kSQLiteTableBlobComponent);
            SQLiteBlob::store(handle, "kr_blob", "data", _connection.lastInsertRowId(), bytes.data(), size, kSQLiteTableBlobComponent,
                              "create");
        }
        return inserted;
    });
}

std::set<BlobId> SQLiteTableBlob::creates(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    std::set<BlobId> created;
    for (const std::shared_ptr<BlobData>& data : blobDatas) {
        if (!data)
            throw ContainerErrors::unexpectedNullValue(kSQLiteTableBlobComponent, "creates");
        if (create(data->blobId(), data->blobLayout(), data->blob()))
            created.insert(data->blobId());
    }
    return created;
}

std::optional<Blob> SQLiteTableBlob::get(const BlobId& blobId) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobComponent, "get");
    SQLiteStatement statement(handle);
    statement.prepare(_first);
    statement.bindText(1, blobId);
    if (!statement.step())
        return std::nullopt;
    if (statement.columnInt32(2) == 0)
        throw SQLiteTableBlobErrors::blobNotFrozen(kSQLiteTableBlobComponent, "get", blobId);
    if (statement.columnInt32(1) != 0)
        throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "get", blobId);
    return loadWholeRow(handle, statement.columnInt64(0), statement.columnInt64(3), "get");
}

void SQLiteTableBlob::checkRowReadSize(const std::string& component, int64_t rowId, uint64_t size) {
    if (size > chunkSize())
        throw SQLiteTableBlobErrors::rowBlobTooLarge(component, "blobRead", rowId);
}

void SQLiteTableBlob::blobRead(int64_t rowId, uint8_t* destination, uint64_t size) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobComponent, "blobRead");
    checkRowReadSize(kSQLiteTableBlobComponent, rowId, size);
    SQLiteBlob blob(handle);
    blob.open("kr_blob", "data", rowId, SQLiteBlob::readOnly);
    const auto stored = static_cast<uint64_t>(blob.bytes());
    if (stored != size)
        throw SQLiteErrors::blobSizeMismatch(kSQLiteTableBlobComponent, "blobRead", rowId, stored, size);
    blob.read(destination, static_cast<int32_t>(size), 0);
    blob.close();
}

std::vector<std::shared_ptr<BlobData>> SQLiteTableBlob::datas(const std::set<BlobId>& blobIds) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobComponent, "datas");
    std::vector<std::shared_ptr<BlobData>> found;
    // Each row is loaded while its statement is stepped, so it cannot go in between.
    eachDatasRow(handle, _datas, blobIds, [&](const BlobInfo& row) {
        found.push_back(BlobData::make(row.blobId(), row.blobLayout(),
                                       loadWholeRow(handle, row.rowId(), static_cast<int64_t>(row.size()), "datas")));
    });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->size() < b->size(); });
    return found;
}

std::vector<std::shared_ptr<BlobInfo>> SQLiteTableBlob::datasInfos(const std::set<BlobId>& blobIds) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobComponent, "datas");
    std::vector<std::shared_ptr<BlobInfo>> found;
    eachDatasRow(handle, _datas, blobIds, [&](const BlobInfo& row) { found.push_back(std::make_shared<BlobInfo>(row)); });
    return found;
}

std::set<BlobId> SQLiteTableBlob::ids() {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobComponent, "ids"));
    statement.prepare(_ids);
    std::set<BlobId> found;
    while (statement.step())
        found.insert(statement.columnBlobId(0));
    return found;
}

std::shared_ptr<BlobInfo> SQLiteTableBlob::info(const BlobId& blobId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobComponent, "info"));
    statement.prepare(_info);
    statement.bindText(1, blobId);
    if (!statement.step())
        return nullptr;
    return blobInfoOfRow(statement, blobId);
}

std::vector<std::shared_ptr<BlobInfo>> SQLiteTableBlob::infos(const std::set<BlobId>& blobIds) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobComponent, "infos"));
    statement.prepare(_info);
    std::vector<std::shared_ptr<BlobInfo>> found;
    for (const BlobId& blobId : blobIds) {
        statement.bindText(1, blobId);
        if (statement.step())
            found.push_back(blobInfoOfRow(statement, blobId));
        statement.reset();
    }
    return found;
}

std::shared_ptr<BlobStatistics> SQLiteTableBlob::statistics() {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobComponent, "statistics"));
    statement.prepare(_statistics);
    statement.step();
    // Sum, minimum and maximum are NULL over no row.
    auto sized = [&](int index) { return static_cast<uint64_t>(statement.columnOptionalInt64(index).value_or(0)); };
    const uint64_t count = sized(0);
    const uint64_t sum = sized(1);
    const uint64_t minimum = sized(2);
    return BlobStatistics::make(count, sum, minimum, sized(3));
}

bool SQLiteTableBlob::del(const BlobId& blobId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobComponent, "del"));
    statement.prepare(_delete);
    statement.bindText(1, blobId);
    statement.step();
    return _connection.changes() != 0;
}

} // namespace Korvid
