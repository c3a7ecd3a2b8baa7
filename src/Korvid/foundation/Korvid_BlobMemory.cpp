// Fresh memory for large blobs, with the huge-page hint, and room grown without copying the bytes.
#include "Korvid_BlobMemory.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// The allocator's realloc grows a block in place, or moves the pages of a
// block mapped for itself (glibc's remap), only where a vector's room comes
// from malloc: not under a sanitizer, whose operator new is its own.
#if defined(__GLIBC__) && defined(__GLIBCXX__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KORVID_BLOB_REALLOC 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#undef KORVID_BLOB_REALLOC
#define KORVID_BLOB_REALLOC 0
#endif
#endif
#else
#define KORVID_BLOB_REALLOC 0
#endif

namespace Korvid {

namespace {

#if KORVID_BLOB_REALLOC
// The three pointers a vector keeps of its block: start, end of the bytes,
// end of the room.
struct Room {
    uint8_t* start;
    uint8_t* finish;
    uint8_t* end;
};
static_assert(sizeof(Room) == sizeof(Blob));

// Whether the operator new and delete this code calls are the C++ library's
// own, which take their blocks from malloc: a program may replace them with
// an allocator of its own, whose blocks realloc must never see.
bool libraryAllocates() {
    void* library = ::dlopen("libstdc++.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    using New = void* (*)(std::size_t);
    using Delete = void (*)(void*) noexcept;
    using SizedDelete = void (*)(void*, std::size_t) noexcept;
    const std::pair<const char*, void*> called[] = {
        {"_Znwm", reinterpret_cast<void*>(static_cast<New>(&::operator new))},
        {"_ZdlPv", reinterpret_cast<void*>(static_cast<Delete>(&::operator delete))},
        {"_ZdlPvm", reinterpret_cast<void*>(static_cast<SizedDelete>(&::operator delete))},
    };
    bool own = true;
    for (const auto& [name, address] : called)
        own = own && ::dlsym(library, name) == address;
    ::dlclose(library);
    return own;
}

// Whether a Blob holds its block as Room does, checked once on a live one,
// and its block comes from malloc: if not, room grows the portable way.
bool roomKnown() {
    static const bool known = [] {
        if (!libraryAllocates())
            return false;
        Blob probe;
        probe.reserve(64);
        probe.resize(16);
        Room room;
        std::memcpy(&room, static_cast<const void*>(&probe), sizeof room);
        return room.start == probe.data() && room.finish == probe.data() + 16 && room.end == probe.data() + 64 &&
               probe.capacity() == 64;
    }();
    return known;
}

// The pages of the large blocks: a mapping whose length is whole huge pages
// is placed on a huge-page boundary by the kernel, when it is first made and
// when a growth moves it, so its large pages move whole. A move to another
// offset would split them into small ones, and every later pass over those
// bytes would pay a miss per 4 KiB.
constexpr uint64_t kHugePage = uint64_t(2) << 20;
// The allocator's own bytes in a block it maps for itself: its header before
// the bytes and the rounding of its size.
constexpr uint64_t kMappedOverhead = 32;

// The most a block of `capacity` bytes can ask for and still be mapped in
// whole huge pages.
uint64_t inHugePages(uint64_t capacity) {
    return ((capacity + kMappedOverhead + kHugePage - 1) & ~(kHugePage - 1)) - kMappedOverhead;
}

// The hint for the whole of a block of `length` bytes that grows by
// remapping, the pages of its first bytes and of its allocator's header
// too: remapping takes one mapping, and a hint on part of it would split it
// in two.
void hintBlock(const void* block, uint64_t length) {
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block);
    const auto begin = start & ~(page - 1);
    const auto end = (start + length + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// `bytes` holds `block` (of malloc, as a vector's own blocks are) with
// `size` bytes in `capacity`. Whatever block it held before is the
// allocator's already (realloc took it) or was none.
void adopt(Blob& bytes, uint8_t* block, uint64_t size, uint64_t capacity) {
    const Room room{block, block + size, block + capacity};
    std::memcpy(static_cast<void*>(&bytes), &room, sizeof room);
}
#endif

} // namespace

Blob BlobMemory::reserved(uint64_t capacity) {
    Blob bytes;
    bytes.reserve(capacity);
    hintRoom(bytes);
    return bytes;
}

Blob BlobMemory::mapped(uint64_t capacity) {
#if KORVID_BLOB_REALLOC
    if (roomKnown()) {
        // A block this large is always a mapping of the allocator's for
        // itself; trimmed, it stays one.
        uint64_t room = std::max(capacity, hintedSize);
        uint64_t length = inHugePages(room);
        void* block = std::malloc(length);
        if (block == nullptr)
            throw std::bad_alloc();
        if (capacity < hintedSize) {
            if (void* trimmed = std::realloc(block, inHugePages(capacity))) {
                block = trimmed;
                room = capacity;
                length = inHugePages(capacity);
            }
        }
        // The vector's room is what was asked; the rest of the block, up
        // to whole huge pages, is the allocator's to free with it.
        Blob bytes;
        adopt(bytes, static_cast<uint8_t*>(block), 0, room);
        // Its own mapping from the start, so the hint reaches no other
        // memory, and the pages it takes as it grows are large ones.
        hintBlock(block, length);
        return bytes;
    }
#endif
    return reserved(capacity);
}

void BlobMemory::growRoom(Blob& bytes, uint64_t capacity) {
    if (capacity <= bytes.capacity())
        return;
    if (capacity > bytes.max_size())
        throw std::bad_alloc();
#if KORVID_BLOB_REALLOC
    if (roomKnown()) {
        // On failure the block stays as it was, and so does `bytes`.
        const bool large = capacity >= hintedSize;
        const uint64_t length = large ? inHugePages(capacity) : capacity;
        void* block = std::realloc(bytes.data(), length);
        if (block == nullptr)
            throw std::bad_alloc();
        adopt(bytes, static_cast<uint8_t*>(block), bytes.size(), capacity);
        if (large)
            hintBlock(block, length);
        return;
    }
#endif
    bytes.reserve(capacity);
    hintRoom(bytes);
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
