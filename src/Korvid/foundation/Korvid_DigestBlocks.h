#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Shared plumbing of the digest engines: the buffering of a block-oriented
// update and the lower-case hex text of digest bytes.
namespace Korvid::DigestBlocks {

inline std::string hexText(const uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

// Feeds `length` bytes through a buffer of `blockSize` bytes holding
// `buffered` bytes. Whole blocks are handed to `absorb(blocks, count)`
// straight from the caller's memory, as many at once as there are; only a
// partial block is copied. Returns the number of bytes handed to `absorb`.
template <class Absorb>
uint64_t feed(uint8_t* buffer, uint64_t& buffered, uint64_t blockSize, const uint8_t* data, uint64_t length,
              Absorb&& absorb) {
    uint64_t absorbed = 0;
    if (length == 0)
        return 0;
    if (buffered > 0) {
        uint64_t take = blockSize - buffered;
        if (take > length)
            take = length;
        std::memcpy(buffer + buffered, data, take);
        buffered += take;
        data += take;
        length -= take;
        if (buffered < blockSize)
            return 0;
        absorb(buffer, uint64_t{1});
        absorbed += blockSize;
        buffered = 0;
    }
    if (length >= blockSize) {
        const uint64_t count = length / blockSize;
        absorb(data, count);
        absorbed += count * blockSize;
        data += count * blockSize;
        length -= count * blockSize;
    }
    if (length > 0) {
        std::memcpy(buffer, data, length);
        buffered = length;
    }
    return absorbed;
}

// Merkle-Damgard finishing of the 64-byte-block digests, on the caller's
// copy of the chaining values. The engine's buffer and counts are only read:
// the padding goes into blocks of our own, so a digest can be read mid-stream.
template <class Transform>
void finish64(const uint8_t* buffer, uint64_t buffered, uint64_t transformed, bool bigEndianLength,
              Transform&& transform) {
    uint8_t block[64];
    std::memcpy(block, buffer, buffered);
    block[buffered] = 0x80;
    std::memset(block + buffered + 1, 0, 63 - buffered);
    uint64_t bits = (transformed + buffered) * 8;
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[bigEndianLength ? 7 - i : i] = static_cast<uint8_t>(bits >> (8 * i));
    if (buffered >= 56) {
        transform(block);
        uint8_t second[64] = {};
        std::memcpy(second + 56, length, 8);
        transform(second);
    } else {
        std::memcpy(block + 56, length, 8);
        transform(block);
    }
}

} // namespace Korvid::DigestBlocks
