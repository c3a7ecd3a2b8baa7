#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class Definitions;

// What the storages of the flat and of the commit database share: closing,
// transactions, metadata, definitions and blobs, close to readBlob. The
// order is fixed: the commit database's requests on the wire follow it.
// Whether a mutation here needs a transaction the caller began is the
// deriving interface's rule; extendDefinitions holds a transaction of its
// own and is refused inside one. A failed operation leaves the caller's
// transaction open.
class BlobStoring {
public:
    virtual ~BlobStoring();

    // Later operations fail.
    virtual void close() = 0;
    virtual bool isClosed() = 0;
    // A mode other than Deferred, Immediate and Exclusive is refused.
    virtual void beginTransaction(TransactionMode mode) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() = 0;
    // Changes whenever another connection commits to the same database.
    virtual int64_t dataVersion() = 0;
    // "InMemory" for an in-memory database.
    virtual std::filesystem::path path() = 0;
    // The stream codec every stored encoding uses.
    virtual std::string codecName() = 0;
    virtual UUId uuid() = 0;
    virtual std::string documentation() = 0;
    // The stored registry; the deriving interface says whether each call
    // makes a new object.
    virtual std::shared_ptr<Definitions> definitions() = 0;
    // Adds to the stored registry what `definitions` has and it lacks,
    // persists the result with its digest and installs it as a new registry
    // object.
    virtual DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions) = 0;
    virtual std::string definitionsHexDigest() = 0;
    // Frozen blobs only, here and in the three after it.
    virtual std::shared_ptr<BlobStatistics> blobStatistics() = 0;
    virtual std::set<BlobId> blobIds() = 0;
    // Null when no frozen blob has the id.
    virtual std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) = 0;
    // Unknown ids are left out.
    virtual std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) = 0;
    // A blob stored in one row, whole; empty when absent.
    virtual std::optional<Blob> blob(const BlobId& blobId) = 0;
    // The whole data of one stored row into `buffer`, exactly `size` bytes
    // (the stored size, at most 2,000,000,000).
    virtual void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) = 0;
    // False, and nothing changes, when the id is stored already. The id is
    // taken as given. More than 2,000,000,000 bytes go through the streams.
    virtual bool createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) = 0;
    virtual UUId blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) = 0;
    virtual void blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) = 0;
    // What the stream collected becomes the frozen blob `blobId`; dropped
    // when that blob is stored already.
    virtual void blobStreamClose(const UUId& streamId, const BlobId& blobId) = 0;
    virtual void blobStreamDelete(const UUId& streamId) = 0;
    // Reserves `size` zero bytes, unfrozen, for writeBlob; false when the id
    // has a blob already.
    virtual bool createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) = 0;
    virtual void writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) = 0;
    // True whenever the id has a blob, frozen already or not.
    virtual bool freezeBlob(const BlobId& blobId) = 0;
    virtual void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) = 0;
    // The same read into a new buffer, which a storage takes once it knows
    // the range is there: a size the blob cannot hold takes no memory. This
    // one takes the buffer first.
    virtual Blob readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset);

    // What a server asks of a storage beyond the operations, each with a
    // plain default for a storage that cannot do better.
    // Sees the content id of a blob's or a stream's bytes as they stand
    // (none when they have no rows) before the bytes change owner.
    using ContentCheck = std::function<void(const std::optional<BlobId>&)>;
    // freezeBlob once `check` has seen the content id of the bytes reserved
    // under the id, with no other writer between the two; what `check`
    // throws leaves the blob unfrozen. The default freezes unread.
    virtual bool freezeBlobChecked(const BlobId& blobId, const ContentCheck& check);
    // blobStreamClose once `check` has seen the content id of the stream's
    // rows, the same way. The default closes unread.
    virtual void blobStreamCloseChecked(const UUId& streamId, const BlobId& blobId, const ContentCheck& check);
    // readBlob of `size` bytes at `offset` from one look-up of the blob:
    // `check` sees the size of the frozen blob found and throws to refuse
    // the read, then `take` gives where the bytes go, once the rows are
    // known to hold them. No frozen blob under the id: readBlob's error,
    // else DatabaseErrors::missingBlob. The default asks blobInfo first.
    virtual void readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                                 const std::function<void(uint64_t storedSize)>& check,
                                 const std::function<uint8_t*()>& take);
    // Gives back the pages of the file that reads left mapped, the next
    // read mapping what it needs. The default has none.
    virtual void releaseMappedPages();

    // `size` zero bytes for a read, on huge pages when it is large
    // (BlobMemory): faulting a gigabyte in page by page costs more than
    // reading it. A size no vector can hold throws std::length_error.
    static Blob zeroedBuffer(uint64_t size);

protected:
    BlobStoring() = default;
    BlobStoring(const BlobStoring&) = default;
    BlobStoring& operator=(const BlobStoring&) = default;
};

} // namespace Korvid
