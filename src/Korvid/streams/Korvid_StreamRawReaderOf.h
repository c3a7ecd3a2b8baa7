/*
 * Turns bytes from a source into typed values by copying them straight into the host's
 * representation, with no byte swapping. Single values go through readValue, numeric arrays land
 * as one block in the caller's memory, and strings and blobs take a 64-bit count followed by that
 * many bytes. The position lives in the source and nothing in the stream marks a value's type, so
 * reads must follow the order of the writes.
 */
#pragma once

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamReading.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Korvid {

// The raw layout, each value as it lies in this host's memory, read once over
// a byte source (see StreamBinaryReaderOf). Every shortfall of the decoder
// names the one check it has always named. `Interface` is StreamReading or
// StreamDecoding.
template <class Source, class Interface>
class StreamRawReaderOf : public Interface {
public:
    explicit StreamRawReaderOf(Source source) : _source(std::move(source)) {}

    std::string codecName() const override { return CodecNames::streamRaw; }
    // Read as a byte and compared, so a stored 2 gives true; copying such a byte straight into a
    // bool would be undefined behaviour.
    bool readBool() final { return readValue<uint8_t>() != 0; }
    uint8_t readUInt8() final { return readValue<uint8_t>(); }
    uint16_t readUInt16() final { return readValue<uint16_t>(); }
    uint32_t readUInt32() final { return readValue<uint32_t>(); }
    uint64_t readUInt64() final { return readValue<uint64_t>(); }
    int8_t readInt8() final { return readValue<int8_t>(); }
    int16_t readInt16() final { return readValue<int16_t>(); }
    int32_t readInt32() final { return readValue<int32_t>(); }
    int64_t readInt64() final { return readValue<int64_t>(); }
    float readFloat() final { return readValue<float>(); }
    double readDouble() final { return readValue<double>(); }
    // The raw writer puts 20 bytes for this id and for a CommitId, and 16 for a UUId, so each
    // Bytes type must have exactly that size or every later read is shifted.
    BlobId readBlobId() final { return BlobId(readValue<BlobId::Bytes>()); }
    CommitId readCommitId() final { return CommitId(readValue<CommitId::Bytes>()); }
    UUId readUUId() final { return UUId(readValue<UUId::Bytes>()); }
    // The count may be corrupt, hence the probing take. With 5 bytes left and a count of 1000,
    // StreamRawSource asks for 6 bytes, so the source raises there and 1000 bytes are never
    // allocated.
    std::string readString() final { return _source.template takeBytesProbing<std::string>(readUInt64(), kCheck); }
    Blob readBlob() final { return _source.template takeBytesProbing<Blob>(readUInt64(), kCheck); }
    void readUInt8s(uint8_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    // No count is stored with an array: the caller must know it and provide room for that many
    // elements. Three values here take 6 bytes.
    void readUInt16s(uint16_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readUInt32s(uint32_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readUInt64s(uint64_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readInt8s(int8_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readInt16s(int16_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readInt32s(int32_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readInt64s(int64_t* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readFloats(float* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    void readDoubles(double* values, uint64_t count) final { _source.takeAll(values, count, kCheck); }
    uint64_t read(uint8_t* buffer, uint64_t count) final { return _source.read(buffer, count, kCheck); }
    uint64_t remaining() const final { return _source.remaining(); }

    Source& source() { return _source; }
    const Source& source() const { return _source; }

private:
    static constexpr const char* kCheck = "_checkEOS";

    template <class T>
    T readValue() {
        T value;
        // The bytes overwrite the object directly, so T must be trivially copyable. Copying also
        // means the source bytes need no particular alignment.
        _source.take(reinterpret_cast<uint8_t*>(&value), sizeof value, kCheck);
        return value;
    }

    Source _source;
};

} // namespace Korvid
