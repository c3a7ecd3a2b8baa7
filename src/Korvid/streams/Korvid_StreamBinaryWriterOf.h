#pragma once

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Korvid {

// The portable little-endian layout, written once over a byte sink: the
// encoder puts it in a Blob of its own, the writer onto a StreamRawWriting,
// the sizer counts it. `Interface` is StreamWriting or StreamEncoding.
template <class Sink, class Interface>
class StreamBinaryWriterOf : public Interface {
public:
    // `swap` reverses every multi-byte number and count.
    StreamBinaryWriterOf(Sink sink, bool swap) : _sink(std::move(sink)), _swap(swap) {}

    std::string codecName() const override { return CodecNames::streamBinary; }
    void writeBool(bool value) final { writeValue<uint8_t>(value ? 1 : 0, "writeBool"); }
    void writeUInt8(uint8_t value) final { writeValue(value, "writeUInt8"); }
    void writeUInt16(uint16_t value) final { writeValue(value, "writeUInt16"); }
    void writeUInt32(uint32_t value) final { writeValue(value, "writeUInt32"); }
    void writeUInt64(uint64_t value) final { writeValue(value, "writeUInt64"); }
    void writeInt8(int8_t value) final { writeValue(value, "writeInt8"); }
    void writeInt16(int16_t value) final { writeValue(value, "writeInt16"); }
    void writeInt32(int32_t value) final { writeValue(value, "writeInt32"); }
    void writeInt64(int64_t value) final { writeValue(value, "writeInt64"); }
    void writeFloat(float value) final { writeValue(value, "writeFloat"); }
    void writeDouble(double value) final { writeValue(value, "writeDouble"); }
    void writeBlobId(const BlobId& value) final { writeFixed(value.data(), 20, "writeBlobId"); }
    void writeCommitId(const CommitId& value) final { writeFixed(value.data(), 20, "writeCommitId"); }
    void writeUUId(const UUId& value) final { writeFixed(value.data(), 16, "writeUUId"); }
    void writeString(const std::string& value) final {
        _sink.open("writeString");
        putValue<uint64_t>(value.size());
        if (!value.empty())
            _sink.put(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    }
    // The count, then the bytes; an empty blob needs no second call. Not
    // final: the gatherer writes lent bytes in place of one blob.
    void writeBlob(const Blob& value) override {
        writeBlobHeader(value.size());
        if (!value.empty())
            _sink.putBlob(value.data(), value.size());
    }
    // A blob's start without its bytes, for a caller that sends the bytes
    // from where they lie.
    void writeBlobHeader(uint64_t size) {
        _sink.open("writeBlob");
        putValue<uint64_t>(size);
    }
    // An array's elements carry the scalar's name in errors.
    void writeUInt8s(const uint8_t* values, uint64_t count) final { writeEach(values, count, "writeUInt8"); }
    void writeUInt16s(const uint16_t* values, uint64_t count) final { writeEach(values, count, "writeUInt16"); }
    void writeUInt32s(const uint32_t* values, uint64_t count) final { writeEach(values, count, "writeUInt32"); }
    void writeUInt64s(const uint64_t* values, uint64_t count) final { writeEach(values, count, "writeUInt64"); }
    void writeInt8s(const int8_t* values, uint64_t count) final { writeEach(values, count, "writeInt8"); }
    void writeInt16s(const int16_t* values, uint64_t count) final { writeEach(values, count, "writeInt16"); }
    void writeInt32s(const int32_t* values, uint64_t count) final { writeEach(values, count, "writeInt32"); }
    void writeInt64s(const int64_t* values, uint64_t count) final { writeEach(values, count, "writeInt64"); }
    void writeFloats(const float* values, uint64_t count) final { writeEach(values, count, "writeFloat"); }
    void writeDoubles(const double* values, uint64_t count) final { writeEach(values, count, "writeDouble"); }
    void write(const uint8_t* bytes, uint64_t count) final {
        _sink.open("write");
        _sink.reserve(count);
        if (count != 0)
            _sink.put(bytes, count);
    }

    Sink& sink() { return _sink; }
    const Sink& sink() const { return _sink; }

private:
    template <class T>
    void putValue(T value) {
        if constexpr (sizeof(T) == 1) {
            _sink.putByte(static_cast<uint8_t>(value));
        } else {
            uint8_t bytes[sizeof(T)];
            StreamBinaryByteOrder::store(bytes, value, _swap);
            _sink.put(bytes, sizeof(T));
        }
    }

    template <class T>
    void writeValue(T value, const char* operation) {
        _sink.open(operation);
        putValue(value);
    }

    void writeFixed(const uint8_t* bytes, uint64_t count, const char* operation) {
        _sink.open(operation);
        _sink.put(bytes, count);
    }

    // Each element as its scalar; an empty array checks nothing. Unswapped
    // elements already lie as the stream holds them: one block, where the
    // sink takes one.
    template <class T>
    void writeEach(const T* values, uint64_t count, const char* operation) {
        if (count == 0)
            return;
        _sink.open(operation);
        if (Sink::wholeArrays && !_swap) {
            _sink.put(reinterpret_cast<const uint8_t*>(values), count * sizeof(T));
            return;
        }
        for (uint64_t i = 0; i < count; ++i)
            putValue(values[i]);
    }

    Sink _sink;
    bool _swap;
};

} // namespace Korvid
