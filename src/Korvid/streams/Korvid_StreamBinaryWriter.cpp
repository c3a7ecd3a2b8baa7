#include "Korvid_StreamBinaryWriter.h"

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"

namespace Korvid {

StreamBinaryWriter::StreamBinaryWriter(std::shared_ptr<StreamRawWriting> sink, bool swap)
    : _sink(std::move(sink)), _swap(swap) {}

std::shared_ptr<StreamBinaryWriter> StreamBinaryWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamBinaryWriter>(std::move(sink), StreamBinaryByteOrder::hostSwaps);
}

std::string StreamBinaryWriter::codecName() const { return CodecNames::streamBinary; }

template <class T>
void StreamBinaryWriter::writeValue(T value) {
    uint8_t bytes[sizeof(T)];
    StreamBinaryByteOrder::store(bytes, value, _swap);
    _sink->write(bytes, sizeof(T));
}

template <class T>
void StreamBinaryWriter::writeEach(const T* values, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i)
        writeValue(values[i]);
}

// The count, then the bytes; an empty content needs no second call.
void StreamBinaryWriter::writeCounted(const uint8_t* bytes, uint64_t count) {
    writeValue(count);
    if (count != 0)
        _sink->write(bytes, count);
}

void StreamBinaryWriter::writeBool(bool value) { writeValue<uint8_t>(value ? 1 : 0); }
void StreamBinaryWriter::writeUInt8(uint8_t value) { writeValue(value); }
void StreamBinaryWriter::writeUInt16(uint16_t value) { writeValue(value); }
void StreamBinaryWriter::writeUInt32(uint32_t value) { writeValue(value); }
void StreamBinaryWriter::writeUInt64(uint64_t value) { writeValue(value); }
void StreamBinaryWriter::writeInt8(int8_t value) { writeValue(value); }
void StreamBinaryWriter::writeInt16(int16_t value) { writeValue(value); }
void StreamBinaryWriter::writeInt32(int32_t value) { writeValue(value); }
void StreamBinaryWriter::writeInt64(int64_t value) { writeValue(value); }
void StreamBinaryWriter::writeFloat(float value) { writeValue(value); }
void StreamBinaryWriter::writeDouble(double value) { writeValue(value); }
void StreamBinaryWriter::writeBlobId(const BlobId& value) { _sink->write(value.data(), 20); }
void StreamBinaryWriter::writeCommitId(const CommitId& value) { _sink->write(value.data(), 20); }
void StreamBinaryWriter::writeUUId(const UUId& value) { _sink->write(value.data(), 16); }

void StreamBinaryWriter::writeString(const std::string& value) {
    writeCounted(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void StreamBinaryWriter::writeBlob(const Blob& value) { writeCounted(value.data(), value.size()); }

void StreamBinaryWriter::writeUInt8s(const uint8_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeUInt16s(const uint16_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeUInt32s(const uint32_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeUInt64s(const uint64_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeInt8s(const int8_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeInt16s(const int16_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeInt32s(const int32_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeInt64s(const int64_t* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeFloats(const float* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::writeDoubles(const double* values, uint64_t count) { writeEach(values, count); }
void StreamBinaryWriter::write(const uint8_t* bytes, uint64_t count) {
    if (count != 0)
        _sink->write(bytes, count);
}

} // namespace Korvid
