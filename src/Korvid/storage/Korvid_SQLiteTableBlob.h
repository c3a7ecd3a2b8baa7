#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteKeptStatement.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

// The blobs of a database file, table kr_blob. A blob of up to one chunk
// (2,000,000,000 bytes) is one row; a larger one is spread over rows that
// start at multiples of the chunk, each marked chunked and carrying the
// whole size. Rows are stored (frozen), reserved (unfrozen, written in
// place, then frozen) or an open stream's ("sid-" and the stream's UUId,
// written, then closed under the blob's id). Over a borrowed connection,
// which must outlive it; owns its statements. The component of every error
// is "Korvid.SQLiteTableBlob " (with its trailing blank).
class SQLiteTableBlob {
public:
    static constexpr uint64_t defaultChunkSize = 2000000000;
    // The smallest library MAX_LENGTH a chunk row needs.
    static constexpr uint64_t requiredMaxLength = 2000000128;

    explicit SQLiteTableBlob(SQLite& connection);
    SQLiteTableBlob(const SQLiteTableBlob&) = delete;
    SQLiteTableBlob& operator=(const SQLiteTableBlob&) = delete;

    // The bytes of one row (SQLite::blobChunkSize); the whole-blob
    // operations handle at most this.
    static uint64_t chunkSize() { return SQLite::blobChunkSize(); }

    void createTable();

    // Whole blobs of at most one chunk.
    // Stores a frozen row unless a row of the id exists (then false and
    // unchanged). A failure after the insert leaves no row.
    bool create(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes);
    // The ids that create inserted, entry by entry.
    std::set<BlobId> creates(const std::vector<std::shared_ptr<BlobData>>& blobDatas);
    // Nothing when absent; blobNotFrozen, then blobTooLarge for a chunked blob.
    std::optional<Blob> get(const BlobId& blobId);
    // Refuses (rowBlobTooLarge) a row read of more than one chunk, before a
    // caller allocates its buffer.
    static void checkRowReadSize(const std::string& component, int64_t rowId, uint64_t size);
    // The row's bytes into `destination`; its size must be `size`.
    void blobRead(int64_t rowId, uint8_t* destination, uint64_t size);
    // Absent ids skipped, frozen not looked at, sorted by size.
    std::vector<std::shared_ptr<BlobData>> datas(const std::set<BlobId>& blobIds);
    // The rows datas reads (reservations too), in id order, without their
    // bytes; what datas raises on a row, raised the same.
    std::vector<std::shared_ptr<BlobInfo>> datasInfos(const std::set<BlobId>& blobIds);

    // Frozen blobs only, each once.
    std::set<BlobId> ids();
    std::shared_ptr<BlobInfo> info(const BlobId& blobId);
    std::vector<std::shared_ptr<BlobInfo>> infos(const std::set<BlobId>& blobIds);
    std::shared_ptr<BlobStatistics> statistics();
    // Every row of the id, frozen or not.
    bool del(const BlobId& blobId);

    // Ranges and streams, of any size.
    // Reserves zero-filled unfrozen rows; false when the rows exist already.
    // An id whose first row holds another size is refused, rows unchanged.
    bool createZero(const BlobId& blobId, const BlobLayout& layout, uint64_t size);
    void write(const BlobId& blobId, const uint8_t* source, uint64_t size, uint64_t offset);
    void read(const BlobId& blobId, uint8_t* destination, uint64_t size, uint64_t offset);
    // The same into a new buffer, taken once the range is known to be there.
    Blob readBytes(const BlobId& blobId, uint64_t size, uint64_t offset);
    // What read raises for a range of a frozen blob of `storedSize` bytes,
    // for a caller that must size its buffer first: nothing when it fits.
    static void checkReadRange(const BlobId& blobId, uint64_t size, uint64_t offset, uint64_t storedSize);
    // True whenever the id has rows.
    bool freeze(const BlobId& blobId);
    // The content id of the bytes reserved under the id as they stand
    // (BlobId of its layout and bytes), read in pieces; none when the id
    // has no unfrozen rows.
    std::optional<BlobId> reservedContentId(const BlobId& blobId);
    // The same for the bytes of a stream; none when it has no rows.
    std::optional<BlobId> streamContentId(const UUId& streamId);
    UUId streamCreate(const BlobLayout& layout, uint64_t size);
    void streamWrite(const UUId& streamId, const uint8_t* source, uint64_t size, uint64_t offset);
    // The stream's rows become the frozen blob; when the id is stored
    // (frozen) already the stream is dropped, and a reservation under the
    // id gives way to the stream's bytes. A stream without rows: nothing.
    void streamClose(const UUId& streamId, const BlobId& blobId);
    void streamDelete(const UUId& streamId);

    // "sid-" and the stream's 36 characters.
    static std::string streamIdentifier(const UUId& streamId);

private:
    struct RangeTarget;
    enum class RangeAccess;
    // `takeBuffer`, when given, gives the buffer once the checks passed.
    void walkBlobRange(const RangeTarget& target, RangeAccess access, uint8_t* buffer, uint64_t size, uint64_t offset,
                       const std::function<uint8_t*()>& takeBuffer = nullptr);
    bool reserveBlobRows(SQLiteKeptStatement& insert, const std::string& identifier, const BlobLayout& layout,
                         uint64_t size, bool stream);
    // The content id of the unfrozen rows the target names, read in pieces.
    std::optional<BlobId> unfrozenContentId(const RangeTarget& target);
    // A stream's rows and its owner row, together.
    void dropStream(const std::string& identifier);
    // Every row of the identifier, frozen or not.
    void deleteRows(const std::string& identifier);

    SQLite& _connection;
    SQLiteKeptStatement _insert;
    SQLiteKeptStatement _first;
    SQLiteKeptStatement _datas;
    SQLiteKeptStatement _ids;
    SQLiteKeptStatement _info;
    SQLiteKeptStatement _statistics;
    SQLiteKeptStatement _delete;
    SQLiteKeptStatement _deleteRows;
    SQLiteKeptStatement _firstSize;
    SQLiteKeptStatement _reserve;
    SQLiteKeptStatement _reserveStream;
    SQLiteKeptStatement _locate;
    SQLiteKeptStatement _locateStream;
    SQLiteKeptStatement _freeze;
    SQLiteKeptStatement _firstFrozen;
    SQLiteKeptStatement _reserved;
    SQLiteKeptStatement _rename;
    SQLiteKeptStatement _rowId;
};

} // namespace Korvid
