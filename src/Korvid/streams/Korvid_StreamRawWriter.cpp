#include "Korvid_StreamRawWriter.h"

#include "Korvid_StreamCodecInstancing.h"

namespace Korvid {

StreamRawWriter::StreamRawWriter(std::shared_ptr<StreamRawWriting> sink) : _sink(std::move(sink)) {}

std::shared_ptr<StreamRawWriter> StreamRawWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamRawWriter>(std::move(sink));
}

std::string StreamRawWriter::codecName() const { return CodecNames::streamRaw; }

void StreamRawWriter::put(const void* data, uint64_t count) { _sink->write(static_cast<const uint8_t*>(data), count); }

void StreamRawWriter::writeBool(bool value) {
    uint8_t byte = value ? 1 : 0;
    put(&byte, 1);
}

void StreamRawWriter::writeUInt8(uint8_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeUInt16(uint16_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeUInt32(uint32_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeUInt64(uint64_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeInt8(int8_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeInt16(int16_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeInt32(int32_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeInt64(int64_t value) { put(&value, sizeof value); }
void StreamRawWriter::writeFloat(float value) { put(&value, sizeof value); }
void StreamRawWriter::writeDouble(double value) { put(&value, sizeof value); }
void StreamRawWriter::writeBlobId(const BlobId& value) { put(value.data(), 20); }
void StreamRawWriter::writeCommitId(const CommitId& value) { put(value.data(), 20); }
void StreamRawWriter::writeUUId(const UUId& value) { put(value.data(), 16); }

void StreamRawWriter::writeString(const std::string& value) {
    uint64_t count = value.size();
    put(&count, sizeof count);
    if (count > 0)
        put(value.data(), count);
}

void StreamRawWriter::writeBlob(const Blob& value) {
    uint64_t count = value.size();
    put(&count, sizeof count);
    if (count > 0)
        put(value.data(), count);
}

void StreamRawWriter::writeUInt8s(const uint8_t* values, uint64_t count) { put(values, count); }
void StreamRawWriter::writeUInt16s(const uint16_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeUInt32s(const uint32_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeUInt64s(const uint64_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeInt8s(const int8_t* values, uint64_t count) { put(values, count); }
void StreamRawWriter::writeInt16s(const int16_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeInt32s(const int32_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeInt64s(const int64_t* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeFloats(const float* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::writeDoubles(const double* values, uint64_t count) { put(values, count * sizeof *values); }
void StreamRawWriter::write(const uint8_t* bytes, uint64_t count) {
    if (count != 0)
        put(bytes, count);
}

} // namespace Korvid
