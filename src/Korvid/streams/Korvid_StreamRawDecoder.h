#pragma once

#include "Korvid_StreamDecoding.h"

#include <memory>

namespace Korvid {

// Decoder of the raw layout over a caller's Blob, read in place. Its offset
// may be set anywhere, even past the end, where every read fails.
class StreamRawDecoder : public StreamDecoding {
public:
    explicit StreamRawDecoder(const Blob& blob);

    static std::shared_ptr<StreamRawDecoder> make(const Blob& blob);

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
    // Copies the next `count` bytes and returns the offset after them.
    uint64_t read(uint8_t* buffer, uint64_t count) override;

    const Blob& blob() const override { return _blob; }
    bool hasMore() const override { return _offset < _blob.size(); }
    uint64_t offset() const override { return _offset; }
    void setOffset(uint64_t offset) override { _offset = offset; }
    void rewind() override { _offset = 0; }

private:
    // The end-of-stream test for `count` elements of `width` bytes.
    void checkEOS(uint64_t count, uint64_t width = 1) const;
    void take(void* data, uint64_t count, uint64_t width = 1);

    const Blob& _blob;
    uint64_t _offset = 0;
};

} // namespace Korvid
