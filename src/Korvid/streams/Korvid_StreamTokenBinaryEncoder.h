#pragma once

#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_StreamToken.h"

#include <memory>

namespace Korvid {

// Writes a token before every value and frames arrays; the wrapped binary
// encoder holds the bytes and the ended flag.
class StreamTokenBinaryEncoder : public StreamEncoding {
public:
    explicit StreamTokenBinaryEncoder(std::shared_ptr<StreamBinaryEncoder> encoder);

    static std::shared_ptr<StreamTokenBinaryEncoder> make();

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
    bool isEnded() const override;
    void reserve(uint64_t count) override;

private:
    void checkOpen(const char* operation) const;
    void writeToken(StreamToken token);
    // The ended check under the array's name, then 16, the element token and the count.
    void writeArrayHeader(StreamToken element, uint64_t count, const char* operation);

    std::shared_ptr<StreamBinaryEncoder> _encoder;
};

} // namespace Korvid
