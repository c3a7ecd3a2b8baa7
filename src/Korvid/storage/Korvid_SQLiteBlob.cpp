#include "Korvid_SQLiteBlob.h"

#include "Korvid_BlobMemory.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_StringHelper.h"

#include <sqlite3.h>

#include <algorithm>

namespace Korvid {

namespace {
const std::string kSQLiteBlobComponent = "Korvid.SQLiteBlob";
}

SQLiteBlob::~SQLiteBlob() { close(); }

void SQLiteBlob::refuseUnlessBlob(const std::string& table, const std::string& column, int64_t rowId) const {
    // Table and column come from the program's own code; the row is bound.
    SQLiteStatement statement(_connection);
    try {
        statement.prepare("SELECT typeof(" + column + ") FROM " + table + " WHERE rowid=?");
        statement.bindInt64(1, rowId);
        if (!statement.step())
            return;
    } catch (const Error&) {
        return;
    }
    const std::string type = statement.columnText(0);
    if (type != "blob")
        throw SQLiteErrors::corruptedRow(kSQLiteBlobComponent, table, column, StringHelper::toUpper(type), "BLOB");
}

void SQLiteBlob::open(const std::string& table, const std::string& column, int64_t rowId, int32_t flags) {
    close();
    const bool wasInTransaction = sqlite3_get_autocommit(_connection) == 0;
    const int result = sqlite3_blob_open(_connection, "main", table.c_str(), column.c_str(), rowId, flags, &_blob);
    if (result != SQLITE_OK) {
        // The library may hand back a handle even on failure.
        const std::string message = errorMessage();
        close();
        // Another connection's lock, refused as a statement refuses it.
        if ((result & 0xff) == SQLITE_BUSY)
            throw SQLiteErrors::endingTransaction(SQLiteErrors::databaseBusy(kSQLiteBlobComponent, "open", message),
                                                  _connection, wasInTransaction);
        refuseUnlessBlob(table, column, rowId);
        throw SQLiteErrors::endingTransaction(SQLiteErrors::functionFailed(kSQLiteBlobComponent, "open", message), _connection,
                                              wasInTransaction);
    }
}

int32_t SQLiteBlob::bytes() const { return _blob == nullptr ? 0 : sqlite3_blob_bytes(_blob); }

void SQLiteBlob::write(const void* data, int32_t length, int32_t offset) {
    if (length == 0)
        return;
    const bool wasInTransaction = sqlite3_get_autocommit(_connection) == 0;
    if (sqlite3_blob_write(_blob, data, length, offset) != SQLITE_OK)
        throw SQLiteErrors::endingTransaction(SQLiteErrors::functionFailed(kSQLiteBlobComponent, "write", errorMessage()),
                                              _connection, wasInTransaction);
}

void SQLiteBlob::read(void* buffer, int32_t length, int32_t offset) {
    if (length == 0)
        return;
    if (sqlite3_blob_read(_blob, buffer, length, offset) != SQLITE_OK)
        throw SQLiteErrors::functionFailed(kSQLiteBlobComponent, "read", errorMessage());
}

void SQLiteBlob::close() {
    if (_blob != nullptr) {
        sqlite3_blob_close(_blob);
        _blob = nullptr;
    }
}

std::string SQLiteBlob::errorMessage() const { return sqlite3_errmsg(_connection); }

void SQLiteBlob::store(sqlite3* connection, const std::string& table, const std::string& column, int64_t rowId,
                       const uint8_t* data, uint64_t size, const std::string& component, const std::string& operation) {
    SQLiteBlob blob(connection);
    blob.open(table, column, rowId, readWrite);
    const auto found = static_cast<uint64_t>(blob.bytes());
    if (found != size)
        throw SQLiteErrors::blobSizeMismatch(component, operation, rowId, size, found);
    blob.write(data, static_cast<int32_t>(size), 0);
    blob.close();
}

namespace {

// A range moved in pieces of this many bytes at most, the map's pages
// counted after each: one call over a big range would leave all of them
// resident.
constexpr uint64_t kMovedPiece = uint64_t(32) << 20;

// A handle finds an offset it has not reached by walking the row's pages
// from the first, in one call, through the map: the pages walked stay
// resident. It is walked a piece at a time instead (the handle remembers
// the pages it passed, so each step reads only the pages past the one
// before, and a step it passed already reads one page), the map's pages
// counted after each: a walk to the end of a big row holds no more than a
// piece's pages, and costs no read call per page.
void walkTo(SQLite& connection, sqlite3_blob* blob, uint64_t offset) {
    uint8_t byte = 0;
    for (uint64_t step = kMovedPiece; step < offset; step += kMovedPiece) {
        if (sqlite3_blob_read(blob, &byte, 1, static_cast<int>(step)) != SQLITE_OK)
            return;
        connection.countMappedBytes(kMovedPiece);
    }
}

} // namespace

void SQLiteBlob::moveRange(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                           bool write, uint8_t* buffer, uint64_t length, uint64_t offset, uint64_t rowSize,
                           const std::string& component, const std::string& operation) {
    if (!connection.inTransaction()) {
        // One handle for the whole range: each write of its own would be a
        // transaction of its own.
        SQLiteBlob blob(connection.handle());
        blob.open(table, column, rowId, write ? readWrite : readOnly);
        const auto found = static_cast<uint64_t>(blob.bytes());
        if (found != rowSize)
            throw SQLiteErrors::blobSizeMismatch(component, operation, rowId, rowSize, found);
        walkTo(connection, blob._blob, offset);
        for (uint64_t done = 0; done < length;) {
            const uint64_t piece = std::min(length - done, kMovedPiece);
            if (write)
                blob.write(buffer + done, static_cast<int32_t>(piece), static_cast<int32_t>(offset + done));
            else
                blob.read(buffer + done, static_cast<int32_t>(piece), static_cast<int32_t>(offset + done));
            connection.countMappedBytes(piece);
            done += piece;
        }
    } else {
        for (uint64_t done = 0; done < length;) {
            const uint64_t piece = std::min(length - done, kMovedPiece);
            movePiece(connection, table, column, rowId, write, buffer + done, piece, offset + done, rowSize,
                      component, operation);
            done += piece;
        }
    }
    // A big row's pages are not read again soon: given back at once, not
    // left for the next count (which may be another connection's copy).
    if (rowSize > kMovedPiece)
        connection.releaseMappedBytes();
}

void SQLiteBlob::movePiece(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                           bool write, uint8_t* buffer, uint64_t length, uint64_t offset, uint64_t rowSize,
                           const std::string& component, const std::string& operation) {
    sqlite3* handle = connection.handle();
    auto checkSize = [&](uint64_t found) {
        if (found != rowSize)
            throw SQLiteErrors::blobSizeMismatch(component, operation, rowId, rowSize, found);
    };
    if (length == 0)
        return;
    // A kept handle that a change to its row expired answers SQLITE_ABORT:
    // it is opened again once.
    for (int attempt = 0;; ++attempt) {
        sqlite3_blob* blob = connection.keptBlob(table, column, rowId, write);
        const bool kept = blob != nullptr;
        if (!kept) {
            SQLiteBlob opened(handle);
            opened.open(table, column, rowId, write ? readWrite : readOnly);
            checkSize(static_cast<uint64_t>(opened.bytes()));
            blob = opened._blob;
            opened._blob = nullptr;
            connection.keepBlob(blob, table, column, rowId, write);
        }
        // A kept handle moved on from where it stopped knows its place,
        // unless a write through another handle on the table made it forget.
        if (!kept || offset != connection.keptBlobEnd())
            walkTo(connection, blob, offset);
        const int result = write ? sqlite3_blob_write(blob, buffer, static_cast<int>(length), static_cast<int>(offset))
                                 : sqlite3_blob_read(blob, buffer, static_cast<int>(length), static_cast<int>(offset));
        if (result == SQLITE_OK) {
            connection.setKeptBlobEnd(offset + length);
            connection.countMappedBytes(length);
            return;
        }
        const std::string message = sqlite3_errmsg(handle);
        connection.dropKeptBlob();
        if (result == SQLITE_ABORT && kept && attempt == 0)
            continue;
        throw SQLiteErrors::endingTransaction(
            SQLiteErrors::functionFailed(kSQLiteBlobComponent, write ? "write" : "read", message), handle, true);
    }
}

void SQLiteBlob::checkRowSize(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                              bool write, uint64_t rowSize, const std::string& component,
                              const std::string& operation) {
    // A kept handle that a change to its row expired reads 0 bytes: it is
    // opened again.
    if (sqlite3_blob* kept = connection.keptBlob(table, column, rowId, write))
        if (static_cast<uint64_t>(sqlite3_blob_bytes(kept)) == rowSize)
            return;
    SQLiteBlob blob(connection.handle());
    blob.open(table, column, rowId, write ? readWrite : readOnly);
    const auto found = static_cast<uint64_t>(blob.bytes());
    if (found != rowSize)
        throw SQLiteErrors::blobSizeMismatch(component, operation, rowId, rowSize, found);
    if (connection.inTransaction()) {
        connection.keepBlob(blob._blob, table, column, rowId, write);
        blob._blob = nullptr;
    }
}

Blob SQLiteBlob::load(sqlite3* connection, const std::string& table, const std::string& column, int64_t rowId) {
    SQLiteBlob blob(connection);
    blob.open(table, column, rowId, readOnly);
    Blob bytes = BlobMemory::zeroed(static_cast<uint64_t>(blob.bytes()));
    blob.read(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    blob.close();
    return bytes;
}

} // namespace Korvid
