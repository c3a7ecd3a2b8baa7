#pragma once

#include "Korvid_Blob.h"

#include <cstdint>

namespace Korvid {

// Fresh memory for large blobs, the one place that asks for it: the reads of
// the storages, the wire's receive buffers, replies and request copies. A
// large block gets the huge-page hint, so that faulting it in costs a fault
// per 2 MiB rather than per 4 KiB, which on some machines costs more than
// reading the bytes. Only blocks the allocator maps for themselves get it
// (from 32 MiB on, or any `mapped` one), so no hint outlives its block or
// reaches other memory. Reserved room takes no memory until it is written.
class BlobMemory {
public:
    // From here on a block is its own mapping, whatever the allocator's
    // dynamic threshold did.
    static constexpr uint64_t hintedSize = uint64_t(32) << 20;

    // An empty Blob whose capacity holds `capacity` bytes. A size no vector
    // can hold throws std::length_error.
    static Blob reserved(uint64_t capacity);
    // The hint for the room of `bytes` beyond its size, which nothing has
    // touched yet (a buffer reserved unhinted, then grown in place).
    static void hintRoom(const Blob& bytes);
    // An empty Blob with room for `capacity` bytes in a block that is a
    // mapping of its own however small, so that growRoom grows it without
    // copying a byte.
    static Blob mapped(uint64_t capacity);
    // Grows the room of `bytes` to hold `capacity` bytes (no less than it
    // holds), its bytes kept. Where the allocator grows a block of its own
    // mapping by remapping its pages (glibc), the bytes are not copied: they
    // stay where they are or their pages move, so a buffer grown step by
    // step as bytes arrive costs no more than one reserved whole. A large
    // block is mapped in whole huge pages, which the kernel places on their
    // boundaries, so a move keeps its large pages whole. A smaller
    // block grows in place when the memory after it is free, else into a
    // copy; under the sanitizers every growth is a fresh block and a copy.
    // Throws std::bad_alloc, `bytes` left as it was, when the room cannot be
    // had.
    static void growRoom(Blob& bytes, uint64_t capacity);
    // `size` zero bytes.
    static Blob zeroed(uint64_t size);
    // A copy of `size` bytes at `bytes`.
    static Blob copied(const uint8_t* bytes, uint64_t size);
};

} // namespace Korvid
