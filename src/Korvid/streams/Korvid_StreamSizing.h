/*
 * Abstract queries for how many bytes a codec's encoding takes per value, so a caller holding only
 * this interface can compute a length before writing. Single kinds take no argument and array
 * kinds take an element count. Strings and blobs have no query here.
 */
#pragma once

#include <cstdint>

namespace Korvid {

// Encoded sizes of the kinds of fixed size (commit id before blob id here).
class StreamSizing {
public:
    virtual ~StreamSizing() = default;

    virtual uint64_t sizeOfBool() const = 0;
    virtual uint64_t sizeOfUInt8() const = 0;
    virtual uint64_t sizeOfUInt16() const = 0;
    virtual uint64_t sizeOfUInt32() const = 0;
    virtual uint64_t sizeOfUInt64() const = 0;
    virtual uint64_t sizeOfInt8() const = 0;
    virtual uint64_t sizeOfInt16() const = 0;
    virtual uint64_t sizeOfInt32() const = 0;
    virtual uint64_t sizeOfInt64() const = 0;
    virtual uint64_t sizeOfFloat() const = 0;
    virtual uint64_t sizeOfDouble() const = 0;
    // The two ids are told apart only by method name, so an implementer must keep each override
    // with its own kind.
    virtual uint64_t sizeOfCommitId() const = 0;
    virtual uint64_t sizeOfBlobId() const = 0;
    virtual uint64_t sizeOfUUId() const = 0;
    // From here on `count` is a number of elements, not bytes.
    virtual uint64_t sizeOfUInt8s(uint64_t count) const = 0;
    virtual uint64_t sizeOfUInt16s(uint64_t count) const = 0;
    virtual uint64_t sizeOfUInt32s(uint64_t count) const = 0;
    virtual uint64_t sizeOfUInt64s(uint64_t count) const = 0;
    virtual uint64_t sizeOfInt8s(uint64_t count) const = 0;
    virtual uint64_t sizeOfInt16s(uint64_t count) const = 0;
    virtual uint64_t sizeOfInt32s(uint64_t count) const = 0;
    virtual uint64_t sizeOfInt64s(uint64_t count) const = 0;
    virtual uint64_t sizeOfFloats(uint64_t count) const = 0;
    virtual uint64_t sizeOfDoubles(uint64_t count) const = 0;
};

} // namespace Korvid
