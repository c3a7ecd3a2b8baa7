#pragma once

#include "Korvid_StreamRawWriting.h"
#include "Korvid_StreamWriting.h"

#include <memory>

namespace Korvid {

// Typed writer of the raw layout onto a byte sink; the sink's errors pass
// through unchanged.
class StreamRawWriter : public StreamWriting {
public:
    explicit StreamRawWriter(std::shared_ptr<StreamRawWriting> sink);

    static std::shared_ptr<StreamRawWriter> make(std::shared_ptr<StreamRawWriting> sink);

    std::string codecName() const override;
    void writeBool(bool value) override;
    void writeUInt8(uint8_t value) override;
    void writeUInt16(uint16_t value) override;
    void writeUInt32(uint32_t value) override;
    void writeUInt64(uint64_t value) override;
    void writeInt8(int8_t value) override;
    void writeInt16(int16_t value) override;
    void writeInt32(int32_t value) override;
    void writeInt64(int64_t value) override;
    void writeFloat(float value) override;
    void writeDouble(double value) override;
    void writeBlobId(const BlobId& value) override;
    void writeCommitId(const CommitId& value) override;
    void writeUUId(const UUId& value) override;
    void writeString(const std::string& value) override;
    void writeBlob(const Blob& value) override;
    void writeUInt8s(const uint8_t* values, uint64_t count) override;
    void writeUInt16s(const uint16_t* values, uint64_t count) override;
    void writeUInt32s(const uint32_t* values, uint64_t count) override;
    void writeUInt64s(const uint64_t* values, uint64_t count) override;
    void writeInt8s(const int8_t* values, uint64_t count) override;
    void writeInt16s(const int16_t* values, uint64_t count) override;
    void writeInt32s(const int32_t* values, uint64_t count) override;
    void writeInt64s(const int64_t* values, uint64_t count) override;
    void writeFloats(const float* values, uint64_t count) override;
    void writeDoubles(const double* values, uint64_t count) override;
    void write(const uint8_t* bytes, uint64_t count) override;

private:
    void put(const void* data, uint64_t count);

    std::shared_ptr<StreamRawWriting> _sink;
};

} // namespace Korvid
