// The blob table's reservations, byte ranges across rows, freezing and
// streams: the operations that reach blobs of any size.
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_BlobAsideFile.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStream.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"
#include "Korvid_SQLiteStreamOwner.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Korvid {

namespace {

const std::string kSQLiteTableBlobRangesComponent = "Korvid.SQLiteTableBlob ";
using RangeSlot = SQLiteKeptStatement::Slot;

// Binds and inserts every row of a reservation of `size` bytes through the
// insert; parameters 1 to 7 are identifier, layout, size, chunked, start,
// end and frozen (0, or 1 for rows stored frozen at once), then stream (1)
// for a stream, then the zero blob. Answers whether the last row's insert
// changed anything.
bool reserveBlobRows(SQLite& connection, RangeSlot slot, const std::string& identifier, const BlobLayout& layout,
                     uint64_t size, bool stream, bool frozen = false) {
    SQLiteStatement insert(connection.handle());
    insert.prepare(connection, slot);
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
        insert.bindInt32(7, frozen ? 1 : 0);
        int next = 8;
        if (stream)
            insert.bindInt32(next++, 1);
        insert.bindZeroBlob(next, length);
        insert.step();
        changed = connection.changes() != 0;
        insert.reset();
        if (!changed) {
            SQLiteStatement stored(connection.handle());
            stored.prepare(connection, RangeSlot::BlobLocate);
            stored.bindText(1, identifier);
            stored.bindInt64(2, static_cast<int64_t>(start));
            if (!stored.step())
                throw SQLiteErrors::rowNotStored(kSQLiteTableBlobRangesComponent, "kr_blob");
        }
        start += length;
        remaining -= length;
    } while (remaining != 0);
    return changed;
}

// Reserved reads the rows of an unfrozen blob; Fill writes the rows of a
// blob stored frozen, before its bytes are in.
enum class RangeAccess { Write, Read, Reserved, Fill };

// What a range walk names in its errors: the bound identifier, the subject
// of invalidOffset and blobFrozen, the subject of invalidSize, and the blob
// id of blobNotFrozen.
struct RangeTarget {
    const char* operation;
    RangeSlot query;
    std::string identifier;
    std::string locateSubject;
    std::string sizeSubject;
    BlobId blobId;
};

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

// One row a range covers: its rowid and byte count, and the piece of it
// the range moves (`length` bytes at `rowOffset`, `done` bytes into the
// range).
struct RangePiece {
    int64_t rowId;
    uint64_t rowSize;
    uint64_t done;
    uint64_t length;
    uint64_t rowOffset;
};

// Checks the range against the rows as the table requires (the row of the
// offset, frozen, the size), then moves it. `takeBuffer`, when given, gives
// the buffer once every row the range covers is known to hold the bytes
// its row promises, so that a size column that lies takes no memory.
// `checkStored`, when given, sees the stored size before the range is
// checked against it: the walk then starts from the blob's first row, which
// every row's size column agrees with.
void walkBlobRange(SQLite& connection, const RangeTarget& target, RangeAccess access, uint8_t* buffer, uint64_t size,
                   uint64_t offset, const std::function<uint8_t*()>& takeBuffer = nullptr,
                   const std::function<void(uint64_t)>& checkStored = nullptr) {
    SQLiteStatement locate(connection.handle());
    locate.prepare(connection, target.query);
    const SQLiteStoredRow row(locate, kSQLiteTableBlobRangesComponent);
    if (!locateRow(locate, target.identifier, checkStored ? 0 : offset))
        throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, target.operation, offset,
                                                   target.locateSubject);
    const bool frozen = row.int32(kLocatedFrozen) != 0;
    if (access == RangeAccess::Write && frozen)
        throw SQLiteTableBlobErrors::blobFrozen(kSQLiteTableBlobRangesComponent, target.operation,
                                                target.locateSubject);
    if (access == RangeAccess::Read && !frozen)
        throw SQLiteTableBlobErrors::blobNotFrozen(kSQLiteTableBlobRangesComponent, target.operation, target.blobId);
    const auto stored = static_cast<uint64_t>(row.int64(kLocatedSize));
    if (checkStored)
        checkStored(stored);
    if (offset + size > stored)
        throw SQLiteTableBlobErrors::invalidSize(kSQLiteTableBlobRangesComponent, target.operation, size, offset,
                                                 stored, target.sizeSubject);
    const bool chunked = row.int32(kLocatedChunked) != 0;
    // The first row found in place of the row of the offset must hold it,
    // as the row of the offset would (its end column may say less than its
    // size column in a damaged file).
    if (checkStored && !chunked && offset > static_cast<uint64_t>(row.int64(kLocatedEnd)))
        throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, target.operation, offset,
                                                   target.locateSubject);
    const int64_t firstRowId = chunked ? 0 : row.int64(kLocatedRowId);
    // No statement holds a page of the table while bytes move: one that
    // does keeps the map from being set aside.
    locate.reset();
    // Each row the range covers, located again for each piece of a chunked
    // blob; each must hold the bytes its start and end promise (a damaged
    // file may not).
    auto eachPiece = [&](const std::function<void(const RangePiece&)>& visit) {
        if (!chunked) {
            visit(RangePiece{firstRowId, stored, 0, size, offset});
            return;
        }
        uint64_t position = offset;
        uint64_t remaining = size;
        while (remaining != 0) {
            if (!locateRow(locate, target.identifier, position))
                throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, target.operation,
                                                           position, target.locateSubject);
            const auto start = static_cast<uint64_t>(row.int64(kLocatedStart));
            const auto end = static_cast<uint64_t>(row.int64(kLocatedEnd));
            const uint64_t length = std::min(end + 1 - position, remaining);
            const int64_t rowId = row.int64(kLocatedRowId);
            locate.reset();
            visit(RangePiece{rowId, end + 1 - start, size - remaining, length, position - start});
            position += length;
            remaining -= length;
        }
    };
    const bool writing = access == RangeAccess::Write || access == RangeAccess::Fill;
    if (takeBuffer) {
        eachPiece([&](const RangePiece& piece) {
            SQLiteBlob::checkRowSize(connection, "kr_blob", "data", piece.rowId, writing, piece.rowSize,
                                     kSQLiteTableBlobRangesComponent, target.operation);
        });
        buffer = takeBuffer();
    }
    eachPiece([&](const RangePiece& piece) {
        SQLiteBlob::moveRange(connection, "kr_blob", "data", piece.rowId, writing, buffer + piece.done, piece.length,
                              piece.rowOffset, piece.rowSize, kSQLiteTableBlobRangesComponent, target.operation);
    });
}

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

// Every row of the identifier, frozen or not.
void deleteRows(SQLite& connection, const std::string& identifier) {
    SQLiteStatement drop(connection.handle());
    drop.prepare(connection, RangeSlot::BlobDeleteRows);
    drop.bindText(1, identifier);
    drop.step();
}

// A stream's rows and its owner row, together.
void dropStream(SQLite& connection, const std::string& identifier) {
    connection.savepoint([&] {
        deleteRows(connection, identifier);
        SQLiteStreamOwner::forget(connection, identifier);
    });
}

// The rowids of the identifier's rows, in start order: all of them, or
// only the unfrozen ones.
std::vector<int64_t> rowIdsOf(SQLite& connection, const std::string& identifier, bool unfrozenOnly) {
    SQLiteStatement rows(connection.handle());
    rows.prepare(connection, unfrozenOnly ? RangeSlot::BlobUnfrozenRows : RangeSlot::BlobRowId);
    rows.bindText(1, identifier);
    std::vector<int64_t> found;
    while (rows.step())
        found.push_back(SQLiteStoredRow(rows, kSQLiteTableBlobRangesComponent).int64(0));
    return found;
}

// The most a big row's move holds in memory at once.
constexpr uint64_t kRowMovePiece = uint64_t(8) << 20;
// A row of no more bytes is moved by a plain UPDATE, which holds it about
// three times (its pages read, the column, the new row) but writes none of
// its bytes again: the library keeps every page the new row leaves as it
// was. A larger row is written twice more (zeros, then its bytes).
constexpr uint64_t kWholeRowMove = uint64_t(64) << 20;

// The row's byte count, 0 when it holds none (NULL in a damaged file).
// Asked of a handle on the row: a statement that names the data column
// would read all of it.
uint64_t rowByteCount(SQLite& connection, int64_t rowId) {
    {
        SQLiteStatement kind(connection.handle());
        kind.prepare(connection, RangeSlot::BlobRowDataType);
        kind.bindInt64(1, rowId);
        if (!kind.step() || kind.columnText(0) != "blob")
            return 0;
    }
    SQLiteBlob row(connection.handle());
    row.open("kr_blob", "data", rowId, SQLiteBlob::readOnly);
    return static_cast<uint64_t>(row.bytes());
}

// A row to move and its byte count.
struct MovedRow {
    int64_t rowId;
    uint64_t size;
};

std::vector<MovedRow> sizedRows(SQLite& connection, const std::vector<int64_t>& rowIds) {
    std::vector<MovedRow> rows;
    rows.reserve(rowIds.size());
    for (const int64_t rowId : rowIds)
        rows.push_back(MovedRow{rowId, rowByteCount(connection, rowId)});
    return rows;
}

// Moves rows to `identifier`, frozen, and `stream` (kept as it was when
// absent), each row's other columns and bytes as they were. A plain UPDATE
// of those columns rebuilds a row whole in memory, twice over for a big
// blob. A big row's bytes go to a file aside a piece at a time first; the
// UPDATE then gives the row a zero blob of its own size, which the library
// writes over the row's pages in place, page by page, without reading the
// bytes it replaces; and the bytes are written back. Its reads and writes
// do not take turns on the table: a write makes every other handle on it
// find its place again from the row's first page. `alone`: inside the
// caller's transaction with no savepoint (SQLite::unjournaled), whose flag
// `written` is set before the first row changes.
void moveRows(SQLite& connection, const std::vector<MovedRow>& rows, const std::string& identifier,
              std::optional<int32_t> stream, bool alone, bool& written) {
    sqlite3* handle = connection.handle();
    // A kept handle on a moved row would only expire.
    connection.dropKeptBlob();
    std::optional<BlobAsideFile> aside;
    Blob piece;
    for (const auto& [rowId, size] : rows) {
        const bool big = size > kWholeRowMove;
        if (big) {
            if (!aside)
                aside.emplace(kSQLiteTableBlobRangesComponent, "moveRows");
            if (piece.empty())
                piece = BlobMemory::zeroed(kRowMovePiece);
            SQLiteBlob from(handle);
            from.open("kr_blob", "data", rowId, SQLiteBlob::readOnly);
            for (uint64_t offset = 0; offset < size;) {
                const uint64_t length = std::min<uint64_t>(piece.size(), size - offset);
                from.read(piece.data(), static_cast<int32_t>(length), static_cast<int32_t>(offset));
                aside->write(piece.data(), length, offset);
                connection.countMappedBytes(length);
                offset += length;
            }
        }
        SQLiteStatement move(handle);
        move.prepare(connection, !big ? RangeSlot::BlobMoveRow
                                      : alone ? RangeSlot::BlobMoveRowZeroedAlone : RangeSlot::BlobMoveRowZeroed);
        move.bindInt64(1, rowId);
        move.bindText(2, identifier);
        move.bindInt32(3, stream.value_or(-1));
        written = true;
        if (!big) {
            move.step();
            // The pages the statement read stay mapped until given back.
            connection.countMappedBytes(size);
            continue;
        }
        // The overwrite reads every page of the row in one statement, which
        // no count between pieces reaches: it reads them without the map.
        move.bindZeroBlob(4, size);
        connection.suspendMap();
        try {
            move.step();
        } catch (...) {
            connection.resumeMap();
            throw;
        }
        connection.resumeMap();
        connection.afterInsert(kSQLiteTableBlobRangesComponent);
        SQLiteBlob to(handle);
        to.open("kr_blob", "data", rowId, SQLiteBlob::readWrite);
        for (uint64_t offset = 0; offset < size;) {
            const uint64_t length = std::min<uint64_t>(piece.size(), size - offset);
            aside->read(piece.data(), length, offset);
            to.write(piece.data(), static_cast<int32_t>(length), static_cast<int32_t>(offset));
            connection.countMappedBytes(length);
            offset += length;
        }
    }
}

// Runs `body`, which moves `rows` (and what goes with it), as one unit: in
// a savepoint, but inside the caller's transaction with none when a row is
// too big for a plain UPDATE, whose zero blob a nested savepoint would have
// SQLite copy page by page into its journal first (SQLite::unjournaled).
// Outside a transaction the savepoint is the move's own, whose journal
// takes only the pages the file held before it.
void moveAsOneUnit(SQLite& connection, const std::vector<MovedRow>& rows,
                   const std::function<void(bool alone, bool& written)>& body) {
    const bool big = std::any_of(rows.begin(), rows.end(), [](const MovedRow& row) { return row.size > kWholeRowMove; });
    if (big && connection.inTransaction() && !connection.inSavepoint()) {
        connection.unjournaled([&](bool& written) { body(true, written); });
        return;
    }
    connection.savepoint([&] {
        bool written = false;
        body(false, written);
    });
}

// What a reservation of `size` bytes under the id is refused for, as
// createZero refuses it; whether the id has rows (of that size) already.
bool checkReservation(SQLite& connection, const BlobId& blobId, uint64_t size) {
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "createZero", "size", size);
    const uint64_t maximum = maxDatabaseSizeOf(connection);
    if (size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "createZero", size, maximum,
                                                 "database size", blobId.encoded());
    // Two blobs must not mix under one id: another size is refused.
    SQLiteStatement existing(connection.handle());
    existing.prepare(connection, RangeSlot::BlobFirstSize);
    existing.bindText(1, blobId);
    if (existing.step()) {
        const auto stored = static_cast<uint64_t>(SQLiteStoredRow(existing, kSQLiteTableBlobRangesComponent).int64(0));
        if (stored != size)
            throw SQLiteTableBlobErrors::blobSizeMismatch(kSQLiteTableBlobRangesComponent, "createZero", blobId,
                                                          stored, size);
        return true;
    }
    checkSpace(connection, "createZero", size, blobId.encoded());
    return false;
}

} // namespace

bool SQLiteTableBlob::createZero(const std::shared_ptr<SQLite>& connection, const BlobId& blobId,
                                 const BlobLayout& layout, uint64_t size) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "createZero");
    checkReservation(*connection, blobId, size);
    // All rows or none: a full disk or a file-size limit midway leaves none.
    return connection->savepoint(
        [&] { return reserveBlobRows(*connection, RangeSlot::BlobReserve, blobId.encoded(), layout, size, false); });
}

bool SQLiteTableBlob::createFilled(const std::shared_ptr<SQLite>& connection, const BlobId& blobId,
                                   const BlobLayout& layout, uint64_t size,
                                   const std::function<void(const PieceWriter&)>& fill) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "createZero");
    const std::string digits = blobId.encoded();
    {
        // Rows of any size under the id are the caller's to deal with.
        SQLiteStatement rows(connection->handle());
        rows.prepare(*connection, RangeSlot::BlobHasRows);
        rows.bindText(1, digits);
        if (rows.step())
            return false;
    }
    checkReservation(*connection, blobId, size);
    const RangeTarget target{"write", RangeSlot::BlobLocate, digits, digits, digits, blobId};
    // The rows and their bytes together: what `fill` throws takes the rows
    // back with it.
    connection->savepoint([&] {
        reserveBlobRows(*connection, RangeSlot::BlobReserve, digits, layout, size, false, true);
        fill([&](const uint8_t* bytes, uint64_t piece, uint64_t offset) {
            SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "size", piece);
            SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "offset", offset);
            walkBlobRange(*connection, target, RangeAccess::Fill, const_cast<uint8_t*>(bytes), piece, offset);
        });
    });
    return true;
}

UUId SQLiteTableBlob::streamCreate(const std::shared_ptr<SQLite>& connection, const BlobLayout& layout,
                                   uint64_t size) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "streamCreate");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamCreate", "size", size);
    const UUId streamId = UUId::create();
    const std::string identifier = streamIdentifier(streamId);
    const uint64_t maximum = maxDatabaseSizeOf(*connection);
    if (size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "streamCreate", size, maximum,
                                                 "database size", identifier);
    checkSpace(*connection, "streamCreate", size, identifier);
    // A stream of a file belongs to its connection (a database in memory has
    // no other): taken before the rows, so that a reclaim never sees them
    // without a live owner.
    SQLiteStreamOwner* owner = connection->inMemory() ? nullptr : connection->streamOwner();
    connection->savepoint([&] {
        reserveBlobRows(*connection, RangeSlot::BlobReserveStream, identifier, layout, size, true);
        if (owner != nullptr)
            owner->record(*connection, identifier);
    });
    return streamId;
}

void SQLiteTableBlob::write(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, const uint8_t* source,
                            uint64_t size, uint64_t offset) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "write");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "write", "offset", offset);
    const uint64_t maximum = maxDatabaseSizeOf(*connection);
    const std::string digits = blobId.encoded();
    if (offset >= maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "write", offset, maximum,
                                                 "database size", digits);
    const RangeTarget target{"write", RangeSlot::BlobLocate, digits, digits, digits, blobId};
    // The walk only reads from the buffer when it writes.
    walkBlobRange(*connection, target, RangeAccess::Write, const_cast<uint8_t*>(source), size, offset);
}

void SQLiteTableBlob::read(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint8_t* destination,
                           uint64_t size, uint64_t offset) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "read");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    const RangeTarget target{"read", RangeSlot::BlobLocate, digits, digits, digits, blobId};
    walkBlobRange(*connection, target, RangeAccess::Read, destination, size, offset);
}

Blob SQLiteTableBlob::readBytes(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint64_t size,
                                uint64_t offset) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "read");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    const RangeTarget target{"read", RangeSlot::BlobLocate, digits, digits, digits, blobId};
    Blob bytes;
    walkBlobRange(*connection, target, RangeAccess::Read, nullptr, size, offset, [&] {
        bytes = BlobStoring::zeroedBuffer(size);
        return bytes.data();
    });
    return bytes;
}

void SQLiteTableBlob::readChecked(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint64_t size,
                                  uint64_t offset, const std::function<void(uint64_t)>& check,
                                  const std::function<uint8_t*()>& take) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "read");
    const std::string digits = blobId.encoded();
    const RangeTarget target{"read", RangeSlot::BlobLocate, digits, digits, digits, blobId};
    // The caller's check first, then what read raises for the range (an
    // offset no row holds, as the row of the offset would show).
    walkBlobRange(*connection, target, RangeAccess::Read, nullptr, size, offset, take, [&](uint64_t stored) {
        check(stored);
        checkReadRange(blobId, size, offset, stored);
    });
}

void SQLiteTableBlob::checkReadRange(const BlobId& blobId, uint64_t size, uint64_t offset, uint64_t storedSize) {
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "read", "offset", offset);
    const std::string digits = blobId.encoded();
    // The rows cover [0, storedSize - 1], an empty blob's row offset 0.
    if (storedSize == 0 ? offset != 0 : offset >= storedSize)
        throw SQLiteTableBlobErrors::invalidOffset(kSQLiteTableBlobRangesComponent, "read", offset, digits);
    if (size > storedSize - offset)
        throw SQLiteTableBlobErrors::invalidSize(kSQLiteTableBlobRangesComponent, "read", size, offset, storedSize,
                                                 digits);
}

namespace {

// The content id of the unfrozen rows the target names, read in pieces;
// none when it has none.
std::optional<BlobId> unfrozenContentId(SQLite& connection, const RangeTarget& target) {
    SQLiteStatement reserved(connection.handle());
    reserved.prepare(connection, RangeSlot::BlobReserved);
    reserved.bindText(1, target.identifier);
    if (!reserved.step())
        return std::nullopt;
    const SQLiteStoredRow row(reserved, kSQLiteTableBlobRangesComponent);
    const auto size = static_cast<uint64_t>(row.int64(1));
    BlobStream digest(UUId(), row.blobLayout(0), size);
    // A piece at a time: the blob may be far larger than memory allows.
    Blob piece(static_cast<std::size_t>(std::min<uint64_t>(size, uint64_t(1) << 20)));
    for (uint64_t offset = 0; offset < size;) {
        const uint64_t length = std::min<uint64_t>(piece.size(), size - offset);
        walkBlobRange(connection, target, RangeAccess::Reserved, piece.data(), length, offset);
        digest.write(piece.data(), length);
        offset += length;
    }
    digest.close();
    return digest.blobId();
}

} // namespace

std::optional<BlobId> SQLiteTableBlob::reservedContentId(const std::shared_ptr<SQLite>& connection,
                                                         const BlobId& blobId) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "reservedContentId");
    const std::string digits = blobId.encoded();
    return unfrozenContentId(*connection,
                             RangeTarget{"reservedContentId", RangeSlot::BlobLocate, digits, digits, digits, blobId});
}

std::optional<BlobId> SQLiteTableBlob::streamContentId(const std::shared_ptr<SQLite>& connection,
                                                       const UUId& streamId) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "streamContentId");
    return unfrozenContentId(*connection, RangeTarget{"streamContentId", RangeSlot::BlobLocateStream,
                                                      streamIdentifier(streamId), streamId.bracedRepresentation(),
                                                      streamId.encoded(), BlobId::Invalid()});
}

bool SQLiteTableBlob::freeze(const std::shared_ptr<SQLite>& connection, const BlobId& blobId) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobRangesComponent, "freeze");
    const std::string digits = blobId.encoded();
    {
        SQLiteStatement rows(handle);
        rows.prepare(*connection, RangeSlot::BlobHasRows);
        rows.bindText(1, digits);
        if (!rows.step())
            return false;
    }
    const std::vector<int64_t> unfrozen = rowIdsOf(*connection, digits, true);
    if (unfrozen.empty())
        return true;
    const std::vector<MovedRow> rows = sizedRows(*connection, unfrozen);
    moveAsOneUnit(*connection, rows,
                  [&](bool alone, bool& written) { moveRows(*connection, rows, digits, std::nullopt, alone, written); });
    return true;
}

void SQLiteTableBlob::streamWrite(const std::shared_ptr<SQLite>& connection, const UUId& streamId,
                                  const uint8_t* source, uint64_t size, uint64_t offset) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "streamWrite");
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamWrite", "size", size);
    SQLiteTableBlobErrors::checkInt64(kSQLiteTableBlobRangesComponent, "streamWrite", "offset", offset);
    const uint64_t maximum = maxDatabaseSizeOf(*connection);
    if (offset + size > maximum)
        throw SQLiteTableBlobErrors::greaterThan(kSQLiteTableBlobRangesComponent, "streamWrite", offset + size,
                                                 maximum, "database size", streamId.encoded());
    const RangeTarget target{"streamWrite",
                             RangeSlot::BlobLocateStream,
                             streamIdentifier(streamId),
                             streamId.bracedRepresentation(),
                             streamId.encoded(),
                             BlobId::Invalid()};
    walkBlobRange(*connection, target, RangeAccess::Write, const_cast<uint8_t*>(source), size, offset);
}

void SQLiteTableBlob::streamClose(const std::shared_ptr<SQLite>& connection, const UUId& streamId,
                                  const BlobId& blobId) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableBlobRangesComponent, "streamClose");
    const std::string identifier = streamIdentifier(streamId);
    bool stored = false;
    bool reserved = false;
    {
        SQLiteStatement existing(handle);
        existing.prepare(*connection, RangeSlot::BlobFirstFrozen);
        existing.bindText(1, blobId);
        if (existing.step()) {
            stored = SQLiteStoredRow(existing, kSQLiteTableBlobRangesComponent).int32(0) != 0;
            reserved = !stored;
        }
    }
    if (stored) {
        dropStream(*connection, identifier);
        return;
    }
    // A stream without rows (never made, closed or deleted) changes nothing,
    // and leaves a reservation under the id as it is.
    {
        SQLiteStatement rows(handle);
        rows.prepare(*connection, RangeSlot::BlobRowId);
        rows.bindText(1, identifier);
        if (!rows.step())
            return;
    }
    const std::vector<MovedRow> moved = sizedRows(*connection, rowIdsOf(*connection, identifier, false));
    moveAsOneUnit(*connection, moved, [&](bool alone, bool& written) {
        if (reserved) {
            // The stream's bytes are the ones the id names; an unfinished
            // reservation of them gives way.
            written = true;
            deleteRows(*connection, blobId.encoded());
        }
        moveRows(*connection, moved, blobId.encoded(), 0, alone, written);
        SQLiteStreamOwner::forget(*connection, identifier);
    });
}

void SQLiteTableBlob::streamDelete(const std::shared_ptr<SQLite>& connection, const UUId& streamId) {
    connection->checkHandle(kSQLiteTableBlobRangesComponent, "streamDelete");
    dropStream(*connection, streamIdentifier(streamId));
}

} // namespace Korvid
