// Fresh memory for large blobs, with the huge-page hint.
#include "Korvid_BlobMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace Korvid {

Blob BlobMemory::reserved(uint64_t capacity) {
    Blob bytes;
    bytes.reserve(capacity);
    hintRoom(bytes);
    return bytes;
}

void BlobMemory::hintRoom(const Blob& bytes) {
    if (bytes.capacity() < hintedSize)
        return;
    // The whole pages of the room; a page partly used is left as it is.
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes.data());
    const auto begin = (start + bytes.size() + page - 1) & ~(page - 1);
    const auto end = (start + bytes.capacity()) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

Blob BlobMemory::zeroed(uint64_t size) {
    Blob bytes = reserved(size);
    bytes.resize(size);
    return bytes;
}

Blob BlobMemory::copied(const uint8_t* bytes, uint64_t size) {
    Blob copy = reserved(size);
    if (size != 0)
        copy.insert(copy.end(), bytes, bytes + size);
    return copy;
}

} // namespace Korvid
