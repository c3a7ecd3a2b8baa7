// The whole-blob operations of the blob table; ranges, reservations and
// streams are in Korvid_SQLiteTableBlobRanges.cpp.
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <algorithm>

namespace Korvid {

namespace {
// Creates, reads, lists and deletes blobs in kr_blob, whose key of identifier and start lets one
// blob span several rows. Reads of whole bytes serve one-row blobs only and raise blobTooLarge for
// a chunked one. create reserves a zeroed row and fills it in place inside a savepoint; the
// readers find a row with a kept statement, then load its bytes by row id and compare their count
// with the size column. Calls over a set of ids reuse one statement, reset after each id. Absent
// ids aren't errors: they give an empty result or are left out.
const std::string kSQLiteTableBlobComponent = "Korvid.SQLiteTableBlob ";
using BlobSlot = SQLiteKeptStatement::Slot;

// The bytes of a one-row blob; a row that holds another count than its
// size column says (a damaged file) is refused rather than handed over.
// The buffer is the row's own count, never the column's.
Blob loadWholeRow(sqlite3* handle, int64_t rowId, int64_t size, const char* operation) {
    Blob bytes = SQLiteBlob::load(handle, "kr_blob", "data", rowId);
    // Compared as signed numbers, so a negative size column can't match a count and is refused as
    // well.
    if (static_cast<int64_t>(bytes.size()) != size)
        throw SQLiteErrors::blobSizeMismatch(kSQLiteTableBlobComponent, operation, rowId, static_cast<uint64_t>(size),
                                             bytes.size());
    return bytes;
}

// The first row of each present id out of BlobDatas (rowId, chunked,
// layout, size), frozen or not, handed to `each` while stepped; a chunked
// blob is more than a whole-blob read takes.
template <class Each>
void eachDatasRow(SQLite& connection, const std::set<BlobId>& blobIds, Each each) {
    SQLiteStatement statement(connection.handle());
    statement.prepare(connection, BlobSlot::BlobDatas);
    const SQLiteStoredRow row(statement, kSQLiteTableBlobComponent);
    // An id without a row is skipped, but a chunked one raises and ends the whole call, after the
    // callback may already have run for earlier ids.
    for (const BlobId& blobId : blobIds) {
        statement.bindText(1, blobId);
        if (statement.step()) {
            if (row.int32(1) != 0)
                throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "datas", blobId);
            each(BlobInfo(blobId, row.blobLayout(2), static_cast<uint64_t>(row.int64(3)), false, row.int64(0)));
        }
        // Needed whether or not a row was found: SQLite refuses to bind to a statement that has
        // been stepped and not reset. It comes after the callback, which relies on the row still
        // being current.
        statement.reset();
    }
}

// Expects the statement to stand on a row of the BlobInfo query, with the layout in column 0, the
// size in 1 and the row id in 3. The blob id isn't read back; it is the one the caller bound.
std::shared_ptr<BlobInfo> blobInfoOfRow(const SQLiteStoredRow& row, const BlobId& blobId) {
    return BlobInfo::make(blobId, row.blobLayout(0), static_cast<uint64_t>(row.int64(1)), row.int32(2) != 0,
                          row.int64(3));
}
} // namespace

// The prefix and 36 characters make 40, as long as a blob id. The two can't collide, since "s" and
// "i" aren't hex digits.
std::string SQLiteTableBlob::streamIdentifier(const UUId& streamId) { return "sid-" + streamId.encoded(); }

void SQLiteTableBlob::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableBlobComponent, "createTable");
    // Tested before the table is made, so a connection with too low a limit leaves the file
    // without it.
    if (connection->maxLength() < requiredMaxLength)
        throw SQLiteTableBlobErrors::maxLengthTooSmall(kSQLiteTableBlobComponent, "createTable",
                                                       connection->maxLength(), requiredMaxLength);
    // The defaults describe a finished blob in one row: not chunked, frozen, starting at 0.
    connection->exec("CREATE TABLE IF NOT EXISTS kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, "
                     "chunked INTEGER DEFAULT 0, start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER "
                     "DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start)) STRICT");
}

bool SQLiteTableBlob::create(const std::shared_ptr<SQLite>& connection, const BlobId& blobId,
                             const BlobLayout& layout, const Blob& bytes) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobComponent, "create");
    const uint64_t size = bytes.size();
    // The size goes into a signed 64-bit column, so it must fit before the casts below. The chunk
    // size is the second, separate limit for a blob stored in one row.
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobComponent, "create", "blob size", size);
    if (size > chunkSize())
        throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "create", blobId);
    // The savepoint joins the insert and the writing of the bytes, so that a failure between them
    // doesn't leave a row of zeros passing for the blob.
    return connection->savepoint([&] {
        SQLiteStatement statement(handle);
        statement.prepare(*connection, BlobSlot::BlobInsert);
        statement.bindText(1, blobId);
        statement.bindText(2, layout);
        statement.bindInt64(3, static_cast<int64_t>(size));
        // The last byte's position, inclusive: 10 bytes give 9. An empty blob gives 0, as size - 1
        // would wrap around in unsigned arithmetic. One byte also gives 0, so only the size column
        // tells these two apart.
        statement.bindInt64(4, size == 0 ? 0 : static_cast<int64_t>(size - 1));
        // Reserves the full length at once, because SQLite's incremental blob writes can't change
        // a value's size.
        statement.bindZeroBlob(5, size);
        statement.step();
        // No change is taken to mean that the id is already stored. The result is then false, and
        // the stored bytes are neither compared nor replaced.
        const bool inserted = connection->changes() != 0;
        if (!inserted) {
            statement.reset();
            // Confirms that reading: if the insert changed nothing and no row has the id, the blob
            // isn't stored at all, which must raise and not pass for a duplicate.
            SQLiteStatement stored(handle);
            stored.prepare(*connection, BlobSlot::BlobRowId);
            stored.bindText(1, blobId);
            if (!stored.step())
                throw SQLiteErrors::rowNotStored(kSQLiteTableBlobComponent, "kr_blob");
        }
        // An empty blob has nothing to write. For one already present, lastInsertRowId would still
        // name an earlier insert, and the bytes would land in the wrong row.
        if (size != 0 && inserted) {
            connection->afterInsert(kSQLiteTableBlobComponent);
            // In pieces: one write of a big blob would leave the map's pages
            // of all of it resident.
            SQLiteBlob::moveRange(*connection, "kr_blob", "data", connection->lastInsertRowId(), true,
                                  const_cast<uint8_t*>(bytes.data()), size, 0, size, kSQLiteTableBlobComponent,
                                  "create");
        }
        return inserted;
    });
}

std::set<BlobId> SQLiteTableBlob::creates(const std::shared_ptr<SQLite>& connection,
                                          const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    std::set<BlobId> created;
    for (const std::shared_ptr<BlobData>& data : blobDatas) {
        // A null entry raises when it is reached. Blobs before it were created under savepoints of
        // their own, so whether they stay is up to a transaction of the caller.
        if (!data)
            throw ContainerErrors::unexpectedNullValue(kSQLiteTableBlobComponent, "creates");
        // An id listed twice is created the first time and answers false the second; it is still
        // in the result, once.
        if (create(connection, data->blobId(), data->blobLayout(), data->blob()))
            created.insert(data->blobId());
    }
    return created;
}

std::optional<Blob> SQLiteTableBlob::get(const std::shared_ptr<SQLite>& connection, const BlobId& blobId) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobComponent, "get");
    SQLiteStatement statement(handle);
    statement.prepare(*connection, BlobSlot::BlobFirst);
    statement.bindText(1, blobId);
    if (!statement.step())
        return std::nullopt;
    const SQLiteStoredRow row(statement, kSQLiteTableBlobComponent);
    // Tested before the chunked flag, so a blob that is both unfinished and chunked is reported as
    // not frozen.
    if (row.int32(2) == 0)
        throw SQLiteTableBlobErrors::blobNotFrozen(kSQLiteTableBlobComponent, "get", blobId);
    if (row.int32(1) != 0)
        throw SQLiteTableBlobErrors::blobTooLarge(kSQLiteTableBlobComponent, "get", blobId);
    // The statement still stands on the row during the load. Column 0 is the row id and column 3
    // the size the bytes must match.
    return loadWholeRow(handle, row.int64(0), row.int64(3), "get");
}

// The component is a parameter so that a caller can have the error raised under its own name.
void SQLiteTableBlob::checkRowReadSize(const std::string& component, int64_t rowId, uint64_t size) {
    if (size > chunkSize())
        throw SQLiteTableBlobErrors::rowBlobTooLarge(component, "blobRead", rowId);
}

// Addresses a row, not a blob, and looks at neither the frozen nor the chunked flag. The
// destination must have room for size bytes, and size must equal the stored count exactly: asking
// for 10 bytes of a 12-byte row raises before anything is copied.
void SQLiteTableBlob::blobRead(const std::shared_ptr<SQLite>& connection, int64_t rowId, uint8_t* destination,
                               uint64_t size) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobComponent, "blobRead");
    checkRowReadSize(kSQLiteTableBlobComponent, rowId, size);
    SQLiteBlob blob(handle);
    blob.open("kr_blob", "data", rowId, SQLiteBlob::readOnly);
    const auto stored = static_cast<uint64_t>(blob.bytes());
    if (stored != size)
        throw SQLiteErrors::blobSizeMismatch(kSQLiteTableBlobComponent, "blobRead", rowId, stored, size);
    // The size equals the stored count by now, and SQLite counts a blob's bytes in an int, so the
    // narrowing loses nothing.
    blob.read(destination, static_cast<int32_t>(size), 0);
    blob.close();
}

std::vector<std::shared_ptr<BlobData>> SQLiteTableBlob::datas(const std::shared_ptr<SQLite>& connection,
                                                              const std::set<BlobId>& blobIds) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobComponent, "datas");
    std::vector<std::shared_ptr<BlobData>> found;
    // Each row is loaded while its statement is stepped, so it cannot go in between.
    eachDatasRow(*connection, blobIds, [&](const BlobInfo& row) {
        found.push_back(BlobData::make(row.blobId(), row.blobLayout(),
                                       loadWholeRow(handle, row.rowId(), static_cast<int64_t>(row.size()), "datas")));
    });
    // Smallest first. Rows arrive in id order and the sort is stable, so sizes 5, 2, 5 become 2,
    // 5, 5 with both fives still in id order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->size() < b->size(); });
    return found;
}

// Selects and refuses the same rows as datas but loads no bytes, so a row whose byte count differs
// from its size column isn't noticed here. The result stays in id order, not sorted by size.
std::vector<std::shared_ptr<BlobInfo>> SQLiteTableBlob::datasInfos(const std::shared_ptr<SQLite>& connection,
                                                                   const std::set<BlobId>& blobIds) {
    connection->checkHandle(kSQLiteTableBlobComponent, "datas");
    std::vector<std::shared_ptr<BlobInfo>> found;
    // The BlobInfo handed to the callback is a temporary of eachDatasRow, so it is kept as a copy.
    eachDatasRow(*connection, blobIds,
                 [&](const BlobInfo& row) { found.push_back(std::make_shared<BlobInfo>(row)); });
    return found;
}

std::set<BlobId> SQLiteTableBlob::ids(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableBlobComponent, "ids"));
    statement.prepare(*connection, BlobSlot::BlobIds);
    const SQLiteStoredRow row(statement, kSQLiteTableBlobComponent);
    // The set holds an id once even if the query yields several rows for it.
    std::set<BlobId> found;
    while (statement.step())
        found.insert(row.blobId(0));
    return found;
}

std::shared_ptr<BlobInfo> SQLiteTableBlob::info(const std::shared_ptr<SQLite>& connection, const BlobId& blobId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableBlobComponent, "info"));
    statement.prepare(*connection, BlobSlot::BlobInfo);
    statement.bindText(1, blobId);
    // A null pointer means that the id has no row. An unfinished blob isn't refused here, unlike
    // in get.
    if (!statement.step())
        return nullptr;
    return blobInfoOfRow(SQLiteStoredRow(statement, kSQLiteTableBlobComponent), blobId);
}

std::vector<std::shared_ptr<BlobInfo>> SQLiteTableBlob::infos(const std::shared_ptr<SQLite>& connection,
                                                              const std::set<BlobId>& blobIds) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableBlobComponent, "infos"));
    statement.prepare(*connection, BlobSlot::BlobInfo);
    const SQLiteStoredRow row(statement, kSQLiteTableBlobComponent);
    std::vector<std::shared_ptr<BlobInfo>> found;
    // Ids without a row are left out, so the result can be shorter than the request and mustn't be
    // matched to it by position.
    for (const BlobId& blobId : blobIds) {
        statement.bindText(1, blobId);
        if (statement.step())
            found.push_back(blobInfoOfRow(row, blobId));
        // Leaves the statement ready for the next id; row stays usable because it reads through
        // the statement at each call.
        statement.reset();
    }
    return found;
}

std::shared_ptr<BlobStatistics> SQLiteTableBlob::statistics(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableBlobComponent, "statistics"));
    statement.prepare(*connection, BlobSlot::BlobStatistics);
    statement.step();
    const SQLiteStoredRow row(statement, kSQLiteTableBlobComponent);
    // Sum, minimum and maximum are NULL over no row.
    auto sized = [&](int index) { return static_cast<uint64_t>(row.optionalInt64(index).value_or(0)); };
    // With no blobs stored, all four figures come out as 0. A minimum of 0 can also come from an
    // empty blob, so the count is what tells the cases apart.
    const uint64_t count = sized(0);
    const uint64_t sum = sized(1);
    const uint64_t minimum = sized(2);
    return BlobStatistics::make(count, sum, minimum, sized(3));
}

bool SQLiteTableBlob::del(const std::shared_ptr<SQLite>& connection, const BlobId& blobId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableBlobComponent, "del"));
    statement.prepare(*connection, BlobSlot::BlobDelete);
    statement.bindText(1, blobId);
    statement.step();
    // Tested against 0 and not 1, so removing a blob held in several rows also counts as a
    // success.
    return connection->changes() != 0;
}

} // namespace Korvid
