#pragma once

#include "Korvid_StreamSizing.h"

#include <memory>

namespace Korvid {

// Encoded sizes of the raw layout (the same as the binary layout's).
class StreamRawSizer : public StreamSizing {
public:
    StreamRawSizer() = default;

    static std::shared_ptr<StreamRawSizer> make();

    uint64_t sizeOfBool() const override { return 1; }
    uint64_t sizeOfUInt8() const override { return 1; }
    uint64_t sizeOfUInt16() const override { return 2; }
    uint64_t sizeOfUInt32() const override { return 4; }
    uint64_t sizeOfUInt64() const override { return 8; }
    uint64_t sizeOfInt8() const override { return 1; }
    uint64_t sizeOfInt16() const override { return 2; }
    uint64_t sizeOfInt32() const override { return 4; }
    uint64_t sizeOfInt64() const override { return 8; }
    uint64_t sizeOfFloat() const override { return 4; }
    uint64_t sizeOfDouble() const override { return 8; }
    uint64_t sizeOfCommitId() const override { return 20; }
    uint64_t sizeOfBlobId() const override { return 20; }
    uint64_t sizeOfUUId() const override { return 16; }
    uint64_t sizeOfUInt8s(uint64_t count) const override { return count; }
    uint64_t sizeOfUInt16s(uint64_t count) const override { return 2 * count; }
    uint64_t sizeOfUInt32s(uint64_t count) const override { return 4 * count; }
    uint64_t sizeOfUInt64s(uint64_t count) const override { return 8 * count; }
    uint64_t sizeOfInt8s(uint64_t count) const override { return count; }
    uint64_t sizeOfInt16s(uint64_t count) const override { return 2 * count; }
    uint64_t sizeOfInt32s(uint64_t count) const override { return 4 * count; }
    uint64_t sizeOfInt64s(uint64_t count) const override { return 8 * count; }
    uint64_t sizeOfFloats(uint64_t count) const override { return 4 * count; }
    uint64_t sizeOfDoubles(uint64_t count) const override { return 8 * count; }
};

} // namespace Korvid
