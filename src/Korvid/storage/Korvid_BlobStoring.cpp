// The interface the flat and the commit database storages share: its destructor, its read into a new buffer and
// the plain forms of what a server asks of a storage.
#include "Korvid_BlobStoring.h"

#include "Korvid_BlobMemory.h"
#include "Korvid_DatabaseErrors.h"

namespace Korvid {

BlobStoring::~BlobStoring() = default;

Blob BlobStoring::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    Blob bytes = zeroedBuffer(size);
    readBlob(blobId, bytes.data(), size, offset);
    return bytes;
}

bool BlobStoring::freezeBlobChecked(const BlobId& blobId, const ContentCheck&) { return freezeBlob(blobId); }

void BlobStoring::blobStreamCloseChecked(const UUId& streamId, const BlobId& blobId, const ContentCheck&) {
    blobStreamClose(streamId, blobId);
}

void BlobStoring::readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                                  const std::function<void(uint64_t)>& check, const std::function<uint8_t*()>& take) {
    const auto info = blobInfo(blobId);
    if (!info) {
        // An empty read takes nothing and names what the storage holds
        // under the id (an unfrozen blob, say).
        readBlob(blobId, nullptr, 0, offset);
        throw DatabaseErrors::missingBlob("Korvid.BlobStoring", blobId);
    }
    check(info->size());
    readBlob(blobId, take(), size, offset);
}

void BlobStoring::releaseMappedPages() {}

bool BlobStoring::createBlobInPieces(const BlobId&, const BlobLayout&, uint64_t,
                                     const std::function<void(const PieceWriter& write)>&) {
    return false;
}

Blob BlobStoring::zeroedBuffer(uint64_t size) { return BlobMemory::zeroed(size); }

} // namespace Korvid
