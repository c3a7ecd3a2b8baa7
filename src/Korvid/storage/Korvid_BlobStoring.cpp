// The interface the flat and the commit database storages share: its destructor and its read into a new buffer.
#include "Korvid_BlobStoring.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace Korvid {

BlobStoring::~BlobStoring() = default;

Blob BlobStoring::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    Blob bytes = zeroedBuffer(size);
    readBlob(blobId, bytes.data(), size, offset);
    return bytes;
}

Blob BlobStoring::zeroedBuffer(uint64_t size) {
    constexpr uint64_t kLarge = uint64_t(32) << 20;
    Blob bytes;
    bytes.reserve(size);
    if (size >= kLarge) {
        // The hint covers the whole pages inside the block; nothing is touched yet.
        const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<uintptr_t>(bytes.data()) + size) & ~(page - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    bytes.resize(size);
    return bytes;
}

} // namespace Korvid
