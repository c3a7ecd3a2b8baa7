/*
 * Records what a store reports about a blob exactly as given; nothing is checked or derived here,
 * so the caller must pass values that agree.
 */
#include "Korvid_BlobInfo.h"

namespace Korvid {

BlobInfo::BlobInfo(const BlobId& blobId, BlobLayout blobLayout, uint64_t size, bool chunked, int64_t rowId)
    : _blobId(blobId), _blobLayout(blobLayout), _size(size), _chunked(chunked), _rowId(rowId) {}

std::shared_ptr<BlobInfo> BlobInfo::make(const BlobId& blobId, BlobLayout blobLayout, uint64_t size, bool chunked,
                                         int64_t rowId) {
    return std::make_shared<BlobInfo>(blobId, blobLayout, size, chunked, rowId);
}

} // namespace Korvid
