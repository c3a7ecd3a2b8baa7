#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_SQLite.h"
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
// written, then closed under the blob's id). No instances: static functions
// over the shared connection. Its statements are the connection's: kept in
// the connection's slots, prepared at their first use and finalized when it
// closes. The component of every error is "Korvid.SQLiteTableBlob " (with
// its trailing blank).
class SQLiteTableBlob {
public:
    static constexpr uint64_t defaultChunkSize = 2000000000;
    // The smallest library MAX_LENGTH a chunk row needs.
    static constexpr uint64_t requiredMaxLength = 2000000128;

    SQLiteTableBlob() = delete;

    // The bytes of one row (SQLite::blobChunkSize); the whole-blob
    // operations handle at most this.
    static uint64_t chunkSize() { return SQLite::blobChunkSize(); }

    static void createTable(const std::shared_ptr<SQLite>& connection);

    // Whole blobs of at most one chunk.
    // Stores a frozen row unless a row of the id exists (then false and
    // unchanged). A failure after the insert leaves no row.
    static bool create(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, const BlobLayout& layout,
                       const Blob& bytes);
    // The ids that create inserted, entry by entry.
    static std::set<BlobId> creates(const std::shared_ptr<SQLite>& connection,
                                    const std::vector<std::shared_ptr<BlobData>>& blobDatas);
    // Nothing when absent; blobNotFrozen, then blobTooLarge for a chunked blob.
    static std::optional<Blob> get(const std::shared_ptr<SQLite>& connection, const BlobId& blobId);
    // Refuses (rowBlobTooLarge) a row read of more than one chunk, before a
    // caller allocates its buffer.
    static void checkRowReadSize(const std::string& component, int64_t rowId, uint64_t size);
    // The row's bytes into `destination`; its size must be `size`.
    static void blobRead(const std::shared_ptr<SQLite>& connection, int64_t rowId, uint8_t* destination,
                         uint64_t size);
    // Absent ids skipped, frozen not looked at, sorted by size.
    static std::vector<std::shared_ptr<BlobData>> datas(const std::shared_ptr<SQLite>& connection,
                                                        const std::set<BlobId>& blobIds);
    // The rows datas reads (reservations too), in id order, without their
    // bytes; what datas raises on a row, raised the same.
    static std::vector<std::shared_ptr<BlobInfo>> datasInfos(const std::shared_ptr<SQLite>& connection,
                                                             const std::set<BlobId>& blobIds);

    // Frozen blobs only, each once.
    static std::set<BlobId> ids(const std::shared_ptr<SQLite>& connection);
    static std::shared_ptr<BlobInfo> info(const std::shared_ptr<SQLite>& connection, const BlobId& blobId);
    static std::vector<std::shared_ptr<BlobInfo>> infos(const std::shared_ptr<SQLite>& connection,
                                                        const std::set<BlobId>& blobIds);
    static std::shared_ptr<BlobStatistics> statistics(const std::shared_ptr<SQLite>& connection);
    // Every row of the id, frozen or not.
    static bool del(const std::shared_ptr<SQLite>& connection, const BlobId& blobId);

    // Ranges and streams, of any size.
    // Reserves zero-filled unfrozen rows; false when the rows exist already.
    // An id whose first row holds another size is refused, rows unchanged.
    static bool createZero(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, const BlobLayout& layout,
                           uint64_t size);
    // A blob stored without a freeze: its zero-filled rows go in frozen,
    // refused as createZero refuses them, and `fill` writes their bytes
    // through the writer it is handed (what write writes), in one
    // savepoint that what `fill` throws rolls back. False, and `fill` not
    // called, when the id has rows.
    using PieceWriter = std::function<void(const uint8_t* bytes, uint64_t size, uint64_t offset)>;
    static bool createFilled(const std::shared_ptr<SQLite>& connection, const BlobId& blobId,
                             const BlobLayout& layout, uint64_t size,
                             const std::function<void(const PieceWriter& write)>& fill);
    static void write(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, const uint8_t* source,
                      uint64_t size, uint64_t offset);
    static void read(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint8_t* destination,
                     uint64_t size, uint64_t offset);
    // The same into a new buffer, taken once the range is known to be there
    // and every row it covers to hold the bytes its row says: a size column
    // that lies takes no memory.
    static Blob readBytes(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint64_t size,
                          uint64_t offset);
    // The same from one look-up of the blob's first row: `check` sees the
    // stored size of the frozen blob before the range is checked against
    // it (an offset past its end included) as checkReadRange does, then
    // `take` gives where the bytes go once every row the range covers holds
    // its bytes. No row at offset 0: invalidOffset for `offset`; an
    // unfrozen one: blobNotFrozen.
    static void readChecked(const std::shared_ptr<SQLite>& connection, const BlobId& blobId, uint64_t size,
                            uint64_t offset, const std::function<void(uint64_t)>& check,
                            const std::function<uint8_t*()>& take);
    // What read raises for a range of a frozen blob of `storedSize` bytes,
    // for a caller that must size its buffer first: nothing when it fits.
    static void checkReadRange(const BlobId& blobId, uint64_t size, uint64_t offset, uint64_t storedSize);
    // True whenever the id has rows.
    static bool freeze(const std::shared_ptr<SQLite>& connection, const BlobId& blobId);
    // The content id of the bytes reserved under the id as they stand
    // (BlobId of its layout and bytes), read in pieces; none when the id
    // has no unfrozen rows.
    static std::optional<BlobId> reservedContentId(const std::shared_ptr<SQLite>& connection, const BlobId& blobId);
    // The same for the bytes of a stream; none when it has no rows.
    static std::optional<BlobId> streamContentId(const std::shared_ptr<SQLite>& connection, const UUId& streamId);
    static UUId streamCreate(const std::shared_ptr<SQLite>& connection, const BlobLayout& layout, uint64_t size);
    static void streamWrite(const std::shared_ptr<SQLite>& connection, const UUId& streamId, const uint8_t* source,
                            uint64_t size, uint64_t offset);
    // The stream's rows become the frozen blob; when the id is stored
    // (frozen) already the stream is dropped, and a reservation under the
    // id gives way to the stream's bytes. A stream without rows: nothing.
    static void streamClose(const std::shared_ptr<SQLite>& connection, const UUId& streamId, const BlobId& blobId);
    static void streamDelete(const std::shared_ptr<SQLite>& connection, const UUId& streamId);

    // "sid-" and the stream's 36 characters.
    static std::string streamIdentifier(const UUId& streamId);
};

} // namespace Korvid
