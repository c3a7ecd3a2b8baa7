#pragma once

#include "Korvid_StreamSizing.h"

#include <memory>

namespace Korvid {

// Encoded sizes of the binary layout.
class StreamBinarySizer : public StreamSizing {
public:
    static std::shared_ptr<StreamBinarySizer> make();

    uint64_t sizeOfBool() const override;
    uint64_t sizeOfUInt8() const override;
    uint64_t sizeOfUInt16() const override;
    uint64_t sizeOfUInt32() const override;
    uint64_t sizeOfUInt64() const override;
    uint64_t sizeOfInt8() const override;
    uint64_t sizeOfInt16() const override;
    uint64_t sizeOfInt32() const override;
    uint64_t sizeOfInt64() const override;
    uint64_t sizeOfFloat() const override;
    uint64_t sizeOfDouble() const override;
    uint64_t sizeOfCommitId() const override;
    uint64_t sizeOfBlobId() const override;
    uint64_t sizeOfUUId() const override;
    uint64_t sizeOfUInt8s(uint64_t count) const override;
    uint64_t sizeOfUInt16s(uint64_t count) const override;
    uint64_t sizeOfUInt32s(uint64_t count) const override;
    uint64_t sizeOfUInt64s(uint64_t count) const override;
    uint64_t sizeOfInt8s(uint64_t count) const override;
    uint64_t sizeOfInt16s(uint64_t count) const override;
    uint64_t sizeOfInt32s(uint64_t count) const override;
    uint64_t sizeOfInt64s(uint64_t count) const override;
    uint64_t sizeOfFloats(uint64_t count) const override;
    uint64_t sizeOfDoubles(uint64_t count) const override;
};

} // namespace Korvid
