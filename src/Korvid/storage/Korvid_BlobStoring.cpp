// The interface the flat and the commit database storages share: its destructor and its read into a new buffer.
#include "Korvid_BlobStoring.h"

#include "Korvid_BlobMemory.h"

namespace Korvid {

BlobStoring::~BlobStoring() = default;

Blob BlobStoring::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    Blob bytes = zeroedBuffer(size);
    readBlob(blobId, bytes.data(), size, offset);
    return bytes;
}

Blob BlobStoring::zeroedBuffer(uint64_t size) { return BlobMemory::zeroed(size); }

} // namespace Korvid
