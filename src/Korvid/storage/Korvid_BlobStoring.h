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
// transactions, metadata, definitions and blobs, close to readBlob, listed
// once in Korvid_StorageOperations.def. The order is fixed: the commit
// database's requests on the wire follow it. Whether a mutation here needs a transaction the caller began is the
// deriving interface's rule; extendDefinitions holds a transaction of its own
// and is refused inside one. A failed operation leaves the caller's
// transaction open.
class BlobStoring {
public:
    virtual ~BlobStoring();

    // The operations of Korvid_StorageOperations.def, whose rows say what
    // each one does; all pure but readBlobBytes, whose own read takes the
    // buffer first.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) virtual Result name Parameters = 0;
#define KORVID_STORAGE_OPERATION_WITH_DEFAULT(Result, name, Parameters, Arguments) virtual Result name Parameters;
#include "Korvid_StorageOperations.def"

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
    // A blob of `size` bytes stored as a reservation written by `fill` and
    // frozen would leave it, without the freeze's rewrite of its rows: they
    // go in frozen, and `fill` hands their bytes to the writer it is given,
    // piece by piece at their offsets; what `fill` throws leaves none of
    // them. False, and `fill` not called, when the id has rows already, or
    // always (the default) where the storage cannot: the caller then
    // reserves, writes and freezes.
    using PieceWriter = std::function<void(const uint8_t* bytes, uint64_t size, uint64_t offset)>;
    virtual bool createBlobInPieces(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size,
                                    const std::function<void(const PieceWriter& write)>& fill);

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
