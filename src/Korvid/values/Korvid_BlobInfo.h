#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>

namespace Korvid {

// What a store knows about one blob without reading its bytes. Made once by
// the store that answers; never changed.
class BlobInfo {
public:
    BlobInfo(const BlobId& blobId, BlobLayout blobLayout, uint64_t size, bool chunked, int64_t rowId);

    static std::shared_ptr<BlobInfo> make(const BlobId& blobId, BlobLayout blobLayout, uint64_t size, bool chunked,
                                          int64_t rowId);

    const BlobId& blobId() const { return _blobId; }
    const BlobLayout& blobLayout() const { return _blobLayout; }
    uint64_t size() const { return _size; }
    // True when the store keeps the blob in several chunks.
    bool chunked() const { return _chunked; }
    // The store's row of the blob's first piece, as blobRead takes it.
    int64_t rowId() const { return _rowId; }

private:
    BlobId _blobId;
    BlobLayout _blobLayout;
    uint64_t _size;
    bool _chunked;
    int64_t _rowId;
};

} // namespace Korvid
