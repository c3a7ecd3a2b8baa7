/*
 * Turns typed reads into requests for bytes from the source and rebuilds the values from what
 * comes back. Numbers pass through readValue, which loads them in the stream's byte order;
 * identifiers pass through readFixed and are never reordered; arrays go through readEach. Strings
 * and blobs read a 64-bit count first, then have the source build the result. The reader holds no
 * position of its own: the source advances, checks what is left and raises, using the method name
 * passed down with each request.
 */
#pragma once

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamReading.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Korvid {

// The portable little-endian layout, read once over a byte source: the
// decoder reads a caller's Blob in place, the reader a StreamRawReading.
// `Interface` is StreamReading or StreamDecoding.
template <class Source, class Interface>
class StreamBinaryReaderOf : public Interface {
public:
    // `swap` reverses every multi-byte number and count.
    StreamBinaryReaderOf(Source source, bool swap) : _source(std::move(source)), _swap(swap) {}

    std::string codecName() const override { return CodecNames::streamBinary; }
    // Any non-zero byte reads as true, although the writer puts only 0 or 1, so a stored 2 comes
    // back as true and would be written again as 1.
    bool readBool() final { return readValue<uint8_t>("readBool") != 0; }
    uint8_t readUInt8() final { return readValue<uint8_t>("readUInt8"); }
    uint16_t readUInt16() final { return readValue<uint16_t>("readUInt16"); }
    uint32_t readUInt32() final { return readValue<uint32_t>("readUInt32"); }
    uint64_t readUInt64() final { return readValue<uint64_t>("readUInt64"); }
    int8_t readInt8() final { return readValue<int8_t>("readInt8"); }
    int16_t readInt16() final { return readValue<int16_t>("readInt16"); }
    int32_t readInt32() final { return readValue<int32_t>("readInt32"); }
    int64_t readInt64() final { return readValue<int64_t>("readInt64"); }
    float readFloat() final { return readValue<float>("readFloat"); }
    double readDouble() final { return readValue<double>("readDouble"); }
    BlobId readBlobId() final { return readFixed<BlobId>("readBlobId"); }
    CommitId readCommitId() final { return readFixed<CommitId>("readCommitId"); }
    UUId readUUId() final { return readFixed<UUId>("readUUId"); }
    // The count is read as a scalar of its own, so a stream ending inside those 8 bytes fails
    // under readUInt64, one ending among the characters under readString. In the second case the
    // count is already consumed: over a Blob, the offset stays 8 bytes past the start of the
    // string.
    std::string readString() final { return _source.template takeBytes<std::string>(readUInt64(), "readString"); }
    Blob readBlob() final { return _source.template takeBytes<Blob>(readUInt64(), "readBlob"); }
    // An array's elements carry the scalar's name in errors.
    void readUInt8s(uint8_t* values, uint64_t count) final { readEach(values, count, "readUInt8"); }
    void readUInt16s(uint16_t* values, uint64_t count) final { readEach(values, count, "readUInt16"); }
    void readUInt32s(uint32_t* values, uint64_t count) final { readEach(values, count, "readUInt32"); }
    void readUInt64s(uint64_t* values, uint64_t count) final { readEach(values, count, "readUInt64"); }
    void readInt8s(int8_t* values, uint64_t count) final { readEach(values, count, "readInt8"); }
    void readInt16s(int16_t* values, uint64_t count) final { readEach(values, count, "readInt16"); }
    void readInt32s(int32_t* values, uint64_t count) final { readEach(values, count, "readInt32"); }
    void readInt64s(int64_t* values, uint64_t count) final { readEach(values, count, "readInt64"); }
    void readFloats(float* values, uint64_t count) final { readEach(values, count, "readFloat"); }
    void readDoubles(double* values, uint64_t count) final { readEach(values, count, "readDouble"); }
    // The result is whatever the source returns; StreamBlobSource gives the offset after the
    // bytes, not how many were read.
    uint64_t read(uint8_t* buffer, uint64_t count) final { return _source.read(buffer, count, "read"); }
    uint64_t remaining() const final { return _source.remaining(); }

    Source& source() { return _source; }
    const Source& source() const { return _source; }

private:
    template <class T>
    T readValue(const char* operation) {
        uint8_t bytes[sizeof(T)];
        _source.take(bytes, sizeof(T), operation);
        return StreamBinaryByteOrder::load<T>(bytes, _swap);
    }

    template <class Id>
    Id readFixed(const char* operation) {
        // The identifier type's own array sets how many bytes are taken, so it must match the
        // width the writer puts.
        typename Id::Bytes bytes;
        _source.take(bytes.data(), bytes.size(), operation);
        return Id(bytes);
    }

    // Element by element: a shortfall keeps the elements read before it.
    // Unswapped, where the source takes one block, the block is the elements.
    template <class T>
    void readEach(T* values, uint64_t count, const char* operation) {
        // Tested at compile time, so a source whose wholeArrays is false needs no takeWhole.
        if constexpr (Source::wholeArrays) {
            if (!_swap) {
                _source.takeWhole(values, count, operation);
                return;
            }
        }
        // Each value is stored before the next is requested. With 10 bytes left and three uint32_t
        // wanted, two are stored and the third raises, just as takeWhole does in StreamBlobSource
        // with 10 / 4 = 2 whole elements.
        for (uint64_t i = 0; i < count; ++i)
            values[i] = readValue<T>(operation);
    }

    Source _source;
    bool _swap;
};

} // namespace Korvid
