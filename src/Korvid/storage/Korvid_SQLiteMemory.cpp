/*
 * Gives SQLite an allocator that puts each block's size in front of it. That stored size answers
 * SQLite's size queries and tells release and resize whether the block came from malloc or from
 * mmap, so the threshold must not change while blocks are alive. install registers the functions,
 * and SQLite calls them from then on.
 */
#include "Korvid_SQLiteMemory.h"

#include <sqlite3.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Korvid {

namespace {

// Every block starts with a header holding its size; the header keeps the
// 16-byte alignment malloc gives.
constexpr std::size_t kHeader = 16;

std::size_t blockBytes(int size) { return static_cast<std::size_t>(size) + kHeader; }

void* fromHeader(void* block, int size) {
    *static_cast<int64_t*>(block) = size;
    return static_cast<char*>(block) + kHeader;
}

char* headerOf(void* pointer) { return static_cast<char*>(pointer) - kHeader; }

int sizeOf(void* pointer) { return pointer == nullptr ? 0 : static_cast<int>(*reinterpret_cast<int64_t*>(headerOf(pointer))); }

void* allocate(int size) {
    if (size <= 0)
        return nullptr;
    void* block = nullptr;
    // The size alone picks the source: 33554431 bytes come from malloc, 33554432 from mmap, each
    // with 16 more for the header.
    if (size >= SQLiteMemory::largeBlock) {
        block = ::mmap(nullptr, blockBytes(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            return nullptr;
        ::madvise(block, blockBytes(size), MADV_HUGEPAGE);
    } else {
        block = std::malloc(blockBytes(size));
        if (block == nullptr)
            return nullptr;
    }
    return fromHeader(block, size);
}

void release(void* pointer) {
    if (pointer == nullptr)
        return;
    const int size = sizeOf(pointer);
    if (size >= SQLiteMemory::largeBlock)
        ::munmap(headerOf(pointer), blockBytes(size));
    else
        std::free(headerOf(pointer));
}

void* resize(void* pointer, int size) {
    const int old = sizeOf(pointer);
    // realloc fits only a block that is malloc's and stays so; it carries the old header along,
    // and fromHeader then writes the new size.
    if (old < SQLiteMemory::largeBlock && size < SQLiteMemory::largeBlock && size > 0) {
        void* block = std::realloc(headerOf(pointer), blockBytes(size));
        return block == nullptr ? nullptr : fromHeader(block, size);
    }
    // A mapped block, or one crossing the threshold, is copied into a new block; if that fails the
    // old one stays valid, as SQLite expects.
    void* moved = allocate(size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, pointer, static_cast<std::size_t>(old < size ? old : size));
    release(pointer);
    return moved;
}

// The next multiple of 8: 13 gives 20 & ~7 = 16, and 16 stays 16.
int roundUp(int size) { return (size + 7) & ~7; }

int initialize(void*) { return SQLITE_OK; }

void shutdown(void*) {}

} // namespace

void SQLiteMemory::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods = {allocate, release, resize, sizeOf, roundUp, initialize, shutdown,
                                                    nullptr};
        // Refused (SQLITE_MISUSE) once the library is initialized: it then
        // keeps its own allocator.
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    });
}

} // namespace Korvid
