#pragma once

#include "Korvid_StreamDecoding.h"

#include <memory>

namespace Korvid {

// Decodes the portable little-endian layout from a caller's Blob, in place.
// The caller keeps the Blob alive and unchanged while the decoder is used.
class StreamBinaryDecoder : public StreamDecoding {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamBinaryDecoder(const Blob& blob, bool swap);

    static std::shared_ptr<StreamBinaryDecoder> make(const Blob& blob);

    std::string codecName() const override;
    bool readBool() override;
    uint8_t readUInt8() override;
    uint16_t readUInt16() override;
    uint32_t readUInt32() override;
    uint64_t readUInt64() override;
    int8_t readInt8() override;
    int16_t readInt16() override;
    int32_t readInt32() override;
    int64_t readInt64() override;
    float readFloat() override;
    double readDouble() override;
    BlobId readBlobId() override;
    CommitId readCommitId() override;
    UUId readUUId() override;
    std::string readString() override;
    Blob readBlob() override;
    void readUInt8s(uint8_t* values, uint64_t count) override;
    void readUInt16s(uint16_t* values, uint64_t count) override;
    void readUInt32s(uint32_t* values, uint64_t count) override;
    void readUInt64s(uint64_t* values, uint64_t count) override;
    void readInt8s(int8_t* values, uint64_t count) override;
    void readInt16s(int16_t* values, uint64_t count) override;
    void readInt32s(int32_t* values, uint64_t count) override;
    void readInt64s(int64_t* values, uint64_t count) override;
    void readFloats(float* values, uint64_t count) override;
    void readDoubles(double* values, uint64_t count) override;
    uint64_t read(uint8_t* buffer, uint64_t count) override;

    const Blob& blob() const override;
    bool hasMore() const override;
    uint64_t offset() const override;
    void setOffset(uint64_t offset) override;
    void rewind() override;

private:
    // The bytes at the offset when `count` of them are left, else raises
    // naming `operation`; the offset does not move.
    const uint8_t* take(uint64_t count, const char* operation);
    template <class T>
    T takeValue(const char* operation);
    template <class T>
    void takeEach(T* values, uint64_t count, const char* operation);

    const Blob& _blob;
    uint64_t _offset = 0;
    bool _swap;
};

} // namespace Korvid
