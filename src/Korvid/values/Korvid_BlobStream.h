#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_DigestSHA1.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>

namespace Korvid {

// The caller's record of one blob being streamed into a database in chunks.
// It counts the bytes appended and still expected and identifies the blob as
// the bytes pass, without keeping them; the id equals BlobId(layout, blob) of
// the same bytes given whole. One writer at a time.
class BlobStream {
public:
    BlobStream(const UUId& streamId, BlobLayout blobLayout, uint64_t size);

    static std::shared_ptr<BlobStream> make(const UUId& streamId, BlobLayout blobLayout, uint64_t size);

    // Feeds one chunk that the database has already stored at offset().
    void write(const uint8_t* data, uint64_t length);
    // Refused while bytes are missing; closing a closed stream does nothing.
    void close();
    // Available once closed; repeated calls give the same id.
    BlobId blobId() const;

    const UUId& streamId() const { return _streamId; }
    const BlobLayout& blobLayout() const { return _blobLayout; }
    uint64_t size() const { return _size; }
    uint64_t remaining() const { return _remaining; }
    uint64_t offset() const { return _offset; }
    bool isClosed() const { return _closed; }

private:
    UUId _streamId;
    BlobLayout _blobLayout;
    uint64_t _size;
    uint64_t _remaining;
    uint64_t _offset;
    bool _closed;
    DigestSHA1 _digest;
};

} // namespace Korvid
