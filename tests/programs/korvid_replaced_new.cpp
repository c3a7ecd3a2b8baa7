// A program with operator new and delete of its own, whose blocks malloc
// never made: the blob memory that grows without copies must leave them to
// that allocator, so every grown blob still ends in this program's delete.
#include "Korvid_BlobMemory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Each block starts this many bytes into what malloc gave: freeing or
// reallocating the block itself would hand malloc a pointer it never made.
constexpr std::size_t kOffset = 64;
std::size_t liveBlocks = 0;
} // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kOffset));
    if (block == nullptr)
        throw std::bad_alloc();
    ++liveBlocks;
    return block + kOffset;
}
void operator delete(void* block) noexcept {
    if (block == nullptr)
        return;
    --liveBlocks;
    std::free(static_cast<unsigned char*>(block) - kOffset);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

int main() {
    const std::size_t before = liveBlocks;
    {
        // As the wire's reader takes them: a mapped block for a large
        // message, then room grown past the allocator's mapping threshold.
        Korvid::Blob bytes = Korvid::BlobMemory::mapped(1 << 20);
        for (int i = 0; i < (1 << 20); ++i)
            bytes.push_back(static_cast<uint8_t>(i * 7));
        Korvid::BlobMemory::growRoom(bytes, std::size_t(96) << 20);
        Korvid::Blob small = Korvid::BlobMemory::reserved(4096);
        small.assign(100, 1);
        Korvid::BlobMemory::growRoom(small, std::size_t(64) << 20);
        for (int i = 0; i < (1 << 20); ++i) {
            if (bytes[i] != static_cast<uint8_t>(i * 7)) {
                std::fprintf(stderr, "byte %d changed as the room grew\n", i);
                return 1;
            }
        }
        if (bytes.capacity() < (std::size_t(96) << 20) || small.size() != 100 || small[99] != 1) {
            std::fprintf(stderr, "the room did not grow as asked\n");
            return 1;
        }
    }
    if (liveBlocks != before) {
        std::fprintf(stderr, "%zu blocks of the program's allocator were not given back to it\n", liveBlocks - before);
        return 1;
    }
    std::puts("korvid_replaced_new: grown blobs stay the program allocator's");
    return 0;
}
