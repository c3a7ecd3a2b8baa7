#pragma once

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Korvid {

// The raw layout, each value as it lies in this host's memory, written once
// over a byte sink (see StreamBinaryWriterOf). `Interface` is StreamWriting
// or StreamEncoding.
template <class Sink, class Interface>
class StreamRawWriterOf : public Interface {
public:
    explicit StreamRawWriterOf(Sink sink) : _sink(std::move(sink)) {}

    std::string codecName() const override { return CodecNames::streamRaw; }
    void writeBool(bool value) final {
        _sink.open("writeBool");
        _sink.putByte(value ? 1 : 0);
    }
    void writeUInt8(uint8_t value) final {
        _sink.open("writeUInt8");
        _sink.putByte(value);
    }
    void writeUInt16(uint16_t value) final { writeValue(value, "writeUInt16"); }
    void writeUInt32(uint32_t value) final { writeValue(value, "writeUInt32"); }
    void writeUInt64(uint64_t value) final { writeValue(value, "writeUInt64"); }
    void writeInt8(int8_t value) final { writeValue(value, "writeInt8"); }
    void writeInt16(int16_t value) final { writeValue(value, "writeInt16"); }
    void writeInt32(int32_t value) final { writeValue(value, "writeInt32"); }
    void writeInt64(int64_t value) final { writeValue(value, "writeInt64"); }
    void writeFloat(float value) final { writeValue(value, "writeFloat"); }
    void writeDouble(double value) final { writeValue(value, "writeDouble"); }
    void writeBlobId(const BlobId& value) final { writeAll(value.data(), 20, "writeBlobId"); }
    void writeCommitId(const CommitId& value) final { writeAll(value.data(), 20, "writeCommitId"); }
    void writeUUId(const UUId& value) final { writeAll(value.data(), 16, "writeUUId"); }
    void writeString(const std::string& value) final {
        writeValue<uint64_t>(value.size(), "writeString");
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
    void writeBlobHeader(uint64_t size) { writeValue<uint64_t>(size, "writeBlob"); }
    void writeUInt8s(const uint8_t* values, uint64_t count) final { writeAll(values, count, "writeUInt8s"); }
    void writeUInt16s(const uint16_t* values, uint64_t count) final { writeAll(values, count, "writeUInt16s"); }
    void writeUInt32s(const uint32_t* values, uint64_t count) final { writeAll(values, count, "writeUInt32s"); }
    void writeUInt64s(const uint64_t* values, uint64_t count) final { writeAll(values, count, "writeUInt64s"); }
    void writeInt8s(const int8_t* values, uint64_t count) final { writeAll(values, count, "writeInt8s"); }
    void writeInt16s(const int16_t* values, uint64_t count) final { writeAll(values, count, "writeInt16s"); }
    void writeInt32s(const int32_t* values, uint64_t count) final { writeAll(values, count, "writeInt32s"); }
    void writeInt64s(const int64_t* values, uint64_t count) final { writeAll(values, count, "writeInt64s"); }
    void writeFloats(const float* values, uint64_t count) final { writeAll(values, count, "writeFloats"); }
    void writeDoubles(const double* values, uint64_t count) final { writeAll(values, count, "writeDoubles"); }
    void write(const uint8_t* bytes, uint64_t count) final {
        _sink.open("write");
        if (count != 0)
            _sink.put(bytes, count);
    }

    Sink& sink() { return _sink; }
    const Sink& sink() const { return _sink; }

private:
    template <class T>
    void writeValue(T value, const char* operation) {
        _sink.open(operation);
        _sink.put(reinterpret_cast<const uint8_t*>(&value), sizeof value);
    }

    // Elements lie as in memory already: one block, empty or not.
    template <class T>
    void writeAll(const T* values, uint64_t count, const char* operation) {
        _sink.open(operation);
        _sink.put(reinterpret_cast<const uint8_t*>(values), count * sizeof(T));
    }


    Sink _sink;
};

} // namespace Korvid
