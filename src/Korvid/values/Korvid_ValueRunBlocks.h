#pragma once

#include <cstddef>

namespace Korvid {

// The room of full-length value runs, kept when a run is let go (up to a
// bound) for the next run to take. A large vector dropped and made again
// so finds its room as it left it: given back to the heap, that room would
// gather at the heap's top, which glibc gives back to the kernel once it
// passes twice the largest block the program mapped and let go (here the
// vector's member pointers, which its member objects outweigh), and the
// next vector would touch every page anew. Shared by all threads.
class ValueRunBlocks {
public:
    // The room of one block, and its alignment.
    static constexpr std::size_t bytes = 65536 + 64;
    static constexpr std::size_t alignment = 64;
    // At most 32 MiB kept: the largest block glibc itself goes on serving
    // from the heap once it was let go.
    static constexpr std::size_t keptAtMost = 512;

    // A kept block, or a new one; throws std::bad_alloc.
    static void* take();
    // Keeps the block while fewer than `keptAtMost` are kept, else frees it.
    static void give(void* block) noexcept;
};

} // namespace Korvid
