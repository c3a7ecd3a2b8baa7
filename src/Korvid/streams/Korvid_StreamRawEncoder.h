#pragma once

#include "Korvid_StreamEncoding.h"

#include <memory>

namespace Korvid {

// Encoder of the raw layout: values as they lie in memory, arrays as one block.
class StreamRawEncoder : public StreamEncoding {
public:
    StreamRawEncoder() = default;

    static std::shared_ptr<StreamRawEncoder> make();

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
    Blob endEncoding() override;
    bool isEnded() const override { return _ended; }
    void reserve(uint64_t count) override;

private:
    void checkOpen(const char* operation) const;
    void append(const void* data, uint64_t count);
    // The ended check under the operation's own name, then the bytes as they
    // lie in memory.
    template <class T>
    void put(const T& value, const char* operation);
    template <class T>
    void putAll(const T* values, uint64_t count, const char* operation);

    Blob _bytes;
    bool _ended = false;
};

} // namespace Korvid
