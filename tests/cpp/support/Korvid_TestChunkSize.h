#pragma once

#include "Korvid_SQLite.h"

#include <cstdint>

namespace KorvidTest {

// The blob table lays new blobs over rows of `size` bytes while it lives
// (0: the default).
class ChunkSizeScope {
public:
    explicit ChunkSizeScope(uint64_t size) { Korvid::SQLite::setBlobChunkSizeForTesting(size); }
    ~ChunkSizeScope() { Korvid::SQLite::setBlobChunkSizeForTesting(0); }
    ChunkSizeScope(const ChunkSizeScope&) = delete;
    ChunkSizeScope& operator=(const ChunkSizeScope&) = delete;
};

} // namespace KorvidTest
