// The blob table's reservations, byte ranges across rows, freezing and
// streams: the operations that reach blobs of any size.
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStream.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStreamOwner.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

namespace Korvid {

namespace {

const std::string kSQLiteTableBlobRangesComponent = "Korvid.SQLiteTableBlob ";

} // namespace

// Binds and inserts every row of a reservation of `size` bytes through the
// insert; parameters 1 to 7 are identifier, layout, size, chunked, start,
// end and frozen (0), then stream (1) for a stream, then the zero blob.
// Answers whether the last row's insert changed anything.
bool SQLiteTableBlob::reserveBlobRows(SQLiteKeptStatement& statement, const std::string& identifier,
                                      const BlobLayout& layout, uint64_t size, bool stream) {
    SQLiteStatement insert(_connection.handle());
    insert.prepare(statement);
    const uint64_t chunk = SQLiteTableBlob::chunkSize();
    const int32_t chunked = size > chunk ? 1 : 0;
    uint64_t start = 0;
    uint64_t remaining = size;
    bool changed = false;
    do {
        const uint64_t length = std::min(remaining, chunk);
        insert.bindText(1, identifier);
        insert.bindText(2, layout);
        insert.bindInt64(3, static_cast<int64_t>(size));
        insert.bindInt32(4, chunked);
        insert.bindInt64(5, static_cast<int64_t>(start));
        insert.bindInt64(6, static_cast<int64_t>(length == 0 ? start : start + length - 1));
        insert.bindInt32(7, 0);
        int next = 8;
        if (stream)
            insert.bindInt32(next++, 1);
        insert.bindZeroBlob(next, length);
        insert.step();
        changed = _connection.changes() != 0;
        insert.reset();
        start += length;
        remaining -= length;
    } while (remaining != 0);
    return changed;
}

// Reserved reads the rows of an unfrozen blob.
enum class SQLiteTableBlob::RangeAccess { Write, Read, Reserved };

// What a range walk names in its errors: the bound identifier, the subject
// of invalidOffset and blobFrozen, the subject of invalidSize, and the blob
// id of blobNotFrozen.
struct SQLiteTableBlob::RangeTarget {
    const char* operation;
    SQLiteKeptStatement& query;
    std::string identifier;
    std::string locateSubject;
    std::string sizeSubject;
    BlobId blobId;
};

namespace {

// The columns of both locate queries, read where they are needed: a damaged
// row fails on the first column a walk reads, as it always has.
enum LocateColumn { kLocatedRowId = 0, kLocatedChunked = 1, kLocatedFrozen = 2, kLocatedStart = 3, kLocatedEnd = 4,
                    kLocatedSize = 5 };

// Binds the identifier and the offset and steps: false when no row holds
// the byte.
bool locateRow(SQLiteStatement& locate, const std::string& identifier, uint64_t offset) {
    locate.reset();
    locate.bindText(1, identifier);
    locate.bindInt64(2, static_cast<int64_t>(offset));
    return locate.step();
}

} // namespace

void SQLiteTableBlob::walkBlobRange(const RangeTarget& target, RangeAccess access, uint8_t* buffer, uint64_t size,
                                    uint64_t offset, const std::function<uint8_t*()>& takeBuffer) {
    SQLiteStatement locate(_connection.handle());
    locate.prepare(target.query);
    if (!locateRow(locate, target.identifier, offset))
        throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, target.operation, offset, target.locateSubject);
    const bool frozen = locate.columnInt32(kLocatedFrozen) != 0;
    if (access == RangeAccess::Write && frozen)
        throw SQLiteTableBlobErrors::blobFrozen(kSQLiteTableBlobRangesComponent, target.operation, target.locateSubject);
    if (access == RangeAccess::Read && !frozen)
        throw SQLiteTableBlobErrors::blobNotFrozen(kSQLiteTableBlobRangesComponent, target.operation, target.blobId);
    const auto stored = static_cast<uint64_t>(locate.columnInt64(kLocatedSize));
    if (offset + size > stored)
        throw SQLiteTableBlobErrors::invalidSize(kSQLiteTableBlobRangesComponent, target.operation, size, offset, stored,
                                                 target.sizeSubject);
    if (takeBuffer)
        buffer = takeBuffer();
    // Each row must hold the bytes its start and end promise (a damaged
    // file may not).
    auto move = [&](int64_t rowId, uint64_t rowSize, uint8_t* at, uint64_t length, uint64_t rowOffset) {
        SQLiteBlob::moveRange(_connection, "kr_blob", "data", rowId, access == RangeAccess::Write, at, length,
                              rowOffset, rowSize, kSQLiteTableBlobRangesComponent, target.operation);
    };
    if (locate.columnInt32(kLocatedChunked) == 0) {
        move(locate.columnInt64(kLocatedRowId), stored, buffer, size, offset);
        return;
    }
    uint64_t position = offset;
    uint64_t remaining = size;
    uint8_t* at = buffer;
    while (remaining != 0) {
        if (!locateRow(locate, target.identifier, position))
            throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, target.operation, position, target.locateSubject);
        const auto start = static_cast<uint64_t>(locate.columnInt64(kLocatedStart));
        const auto end = static_cast<uint64_t>(locate.columnInt64(kLocatedEnd));
        const uint64_t length = std::min(end + 1 - position, remaining);
        move(locate.columnInt64(kLocatedRowId), end + 1 - start, at, length, position - start);
        at += length;
        position += length;
        remaining -= length;
    }
}

namespace {

uint64_t maxDatabaseSizeOf(const SQLite& connection) {
    return static_cast<uint64_t>(std::max<int64_t>(connection.maxDatabaseSize(), 0));
}

constexpr uint64_t kUnknownSpace = std::numeric_limits<uint64_t>::max();

// MemAvailable of the kernel, in bytes; unknown when it cannot be read.
uint64_t memoryAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        unsigned long long kilobytes = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kilobytes) == 1)
            return kilobytes > kUnknownSpace / 1024 ? kUnknownSpace : static_cast<uint64_t>(kilobytes) * 1024;
    }
    return kUnknownSpace;
}

// The bytes a reservation may take: what the file system of the database
// has free for an unprivileged writer, or the memory the machine has
// available for a database in memory. Unknown (no bound) when the system
// cannot tell; the library's own limits still hold then.
uint64_t spaceFree(const SQLite& connection) {
    if (connection.inMemory())
        return memoryAvailable();
    struct statvfs stats {};
    if (::statvfs(connection.path().c_str(), &stats) != 0)
        return kUnknownSpace;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(stats.f_bavail) * stats.f_frsize;
    return bytes > kUnknownSpace ? kUnknownSpace : static_cast<uint64_t>(bytes);
}

// Refused before a row is written: a reservation zero-fills every byte.
void checkSpace(const SQLite& connection, const char* operation, uint64_t size, const std::string& subject) {
    const uint64_t free = spaceFree(connection);
    if (size > free)
        throw SQLiteTableBlobErrors::reservationTooLarge(kSQLiteTableBlobRangesComponent, operation, size, free, subject);
}

} // namespace

void SQLiteTableBlob::deleteRows(const std::string& identifier) {
    SQLiteStatement drop(_connection.handle());
    drop.prepare(_deleteRows);
    drop.bindText(1, identifier);
    drop.step();
}

void SQLiteTableBlob::dropStream(const std::string& identifier) {
    _connection.savepoint([&] {
        deleteRows(identifier);
        SQLiteStreamOwner::forget(_connection, identifier);
    });
}

bool SQLiteTableBlob::createZero(const BlobId& blobId, const BlobLayout& layout, uint64_t size) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobRangesComponent, "createZero");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "createZero", "size", size);
    const uint64_t maximum = maxDatabaseSizeOf(_connection);
    if (size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "createZero", size, maximum, "database size",
                                                 blobId.encoded());
    {
        // Two blobs must not mix under one id: another size is refused.
        SQLiteStatement existing(handle);
        existing.prepare(_firstSize);
        existing.bindText(1, blobId);
        if (existing.step()) {
            const auto stored = static_cast<uint64_t>(existing.columnInt64(0));
            if (stored != size)
                throw SQLiteTableBlobErrors::blobSizeMismatch(kSQLiteTableBlobRangesComponent, "createZero", blobId, stored, size);
        } else {
            checkSpace(_connection, "createZero", size, blobId.encoded());
        }
    }
    // All rows or none: a full disk or a file-size limit midway leaves none.
    return _connection.savepoint([&] {
        return reserveBlobRows(_reserve, blobId.encoded(), layout, size, false);
    });
}

UUId SQLiteTableBlob::streamCreate(const BlobLayout& layout, uint64_t size) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "streamCreate");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamCreate", "size", size);
    const UUId streamId = UUId::create();
    const std::string identifier = streamIdentifier(streamId);
    const uint64_t maximum = maxDatabaseSizeOf(_connection);
    if (size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "streamCreate", size, maximum, "database size",
                                                 identifier);
    checkSpace(_connection, "streamCreate", size, identifier);
    // A stream of a file belongs to its connection (a database in memory has
    // no other): taken before the rows, so that a reclaim never sees them
    // without a live owner.
    SQLiteStreamOwner* owner = _connection.inMemory() ? nullptr : _connection.streamOwner();
    _connection.savepoint([&] {
        reserveBlobRows(_reserveStream, identifier, layout, size, true);
        if (owner != nullptr)
            owner->record(_connection, identifier);
    });
    return streamId;
}

void SQLiteTableBlob::write(const BlobId& blobId, const uint8_t* source, uint64_t size, uint64_t offset) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "write");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "offset", offset);
    const uint64_t maximum = maxDatabaseSizeOf(_connection);
    const std::string digits = blobId.encoded();
    if (offset >= maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "write", offset, maximum, "database size", digits);
    const RangeTarget target{"write", _locate, digits, digits, digits, blobId};
    // The walk only reads from the buffer when it writes.
    walkBlobRange(target, RangeAccess::Write, const_cast<uint8_t*>(source), size, offset);
}

void SQLiteTableBlob::read(const BlobId& blobId, uint8_t* destination, uint64_t size, uint64_t offset) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "read");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    const RangeTarget target{"read", _locate, digits, digits, digits, blobId};
    walkBlobRange(target, RangeAccess::Read, destination, size, offset);
}

Blob SQLiteTableBlob::readBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "read");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    const RangeTarget target{"read", _locate, digits, digits, digits, blobId};
    Blob bytes;
    walkBlobRange(target, RangeAccess::Read, nullptr, size, offset, [&] {
        bytes = BlobStoring::zeroedBuffer(size);
        return bytes.data();
    });
    return bytes;
}

void SQLiteTableBlob::checkReadRange(const BlobId& blobId, uint64_t size, uint64_t offset, uint64_t storedSize) {
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    // The rows cover [0, storedSize - 1], an empty blob's row offset 0.
    if (storedSize == 0 ? offset != 0 : offset >= storedSize)
        throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, "read", offset, digits);
    if (size > storedSize - offset)
        throw SQLiteTableBlobErrors::invalidSize(kSQLiteTableBlobRangesComponent, "read", size, offset, storedSize, digits);
}

std::optional<BlobId> SQLiteTableBlob::reservedContentId(const BlobId& blobId) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "reservedContentId");
    const std::string digits = blobId.encoded();
    return unfrozenContentId(RangeTarget{"reservedContentId", _locate, digits, digits, digits, blobId});
}

std::optional<BlobId> SQLiteTableBlob::streamContentId(const UUId& streamId) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "streamContentId");
    return unfrozenContentId(RangeTarget{"streamContentId", _locateStream, streamIdentifier(streamId),
                                         streamId.bracedRepresentation(), streamId.encoded(), BlobId::Invalid()});
}

std::optional<BlobId> SQLiteTableBlob::unfrozenContentId(const RangeTarget& target) {
    SQLiteStatement reserved(_connection.handle());
    reserved.prepare(_reserved);
    reserved.bindText(1, target.identifier);
    if (!reserved.step())
        return std::nullopt;
    const auto size = static_cast<uint64_t>(reserved.columnInt64(1));
    BlobStream digest(UUId(), reserved.columnBlobLayout(0), size);
    // A piece at a time: the blob may be far larger than memory allows.
    Blob piece(static_cast<std::size_t>(std::min<uint64_t>(size, uint64_t(1) << 20)));
    for (uint64_t offset = 0; offset < size;) {
        const uint64_t length = std::min<uint64_t>(piece.size(), size - offset);
        walkBlobRange(target, RangeAccess::Reserved, piece.data(), length, offset);
        digest.write(piece.data(), length);
        offset += length;
    }
    digest.close();
    return digest.blobId();
}

bool SQLiteTableBlob::freeze(const BlobId& blobId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableBlobRangesComponent, "freeze"));
    statement.prepare(_freeze);
    statement.bindText(1, blobId);
    statement.step();
    return _connection.changes() != 0;
}

void SQLiteTableBlob::streamWrite(const UUId& streamId, const uint8_t* source, uint64_t size, uint64_t offset) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "streamWrite");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamWrite", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamWrite", "offset", offset);
    const uint64_t maximum = maxDatabaseSizeOf(_connection);
    if (offset + size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "streamWrite", offset + size, maximum, "database size",
                                                 streamId.encoded());
    const RangeTarget target{"streamWrite",        _locateStream, streamIdentifier(streamId),
                             streamId.bracedRepresentation(), streamId.encoded(), BlobId::Invalid()};
    walkBlobRange(target, RangeAccess::Write, const_cast<uint8_t*>(source), size, offset);
}

void SQLiteTableBlob::streamClose(const UUId& streamId, const BlobId& blobId) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableBlobRangesComponent, "streamClose");
    const std::string identifier = streamIdentifier(streamId);
    bool stored = false;
    bool reserved = false;
    {
        SQLiteStatement existing(handle);
        existing.prepare(_firstFrozen);
        existing.bindText(1, blobId);
        if (existing.step()) {
            stored = existing.columnInt32(0) != 0;
            reserved = !stored;
        }
    }
    if (stored) {
        dropStream(identifier);
        return;
    }
    // A stream without rows (never made, closed or deleted) changes nothing,
    // and leaves a reservation under the id as it is.
    {
        SQLiteStatement rows(handle);
        rows.prepare(_rowId);
        rows.bindText(1, identifier);
        if (!rows.step())
            return;
    }
    _connection.savepoint([&] {
        if (reserved) {
            // The stream's bytes are the ones the id names; an unfinished
            // reservation of them gives way.
            deleteRows(blobId.encoded());
        }
        SQLiteStatement rename(handle);
        rename.prepare(_rename);
        rename.bindText(1, blobId);
        rename.bindText(2, identifier);
        rename.step();
        SQLiteStreamOwner::forget(_connection, identifier);
    });
}

void SQLiteTableBlob::streamDelete(const UUId& streamId) {
    _connection.checkHandle(kSQLiteTableBlobRangesComponent, "streamDelete");
    dropStream(streamIdentifier(streamId));
}

} // namespace Korvid
