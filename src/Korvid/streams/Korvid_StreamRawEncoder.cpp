#include "Korvid_StreamRawEncoder.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

#include <algorithm>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamRawEncoder";
}

std::shared_ptr<StreamRawEncoder> StreamRawEncoder::make() { return std::make_shared<StreamRawEncoder>(); }

std::string StreamRawEncoder::codecName() const { return CodecNames::streamRaw; }

void StreamRawEncoder::checkOpen(const char* operation) const {
    if (_ended)
        throw StreamErrors::streamIsEnded(kComponent, operation);
}

void StreamRawEncoder::append(const void* data, uint64_t count) {
    if (count == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), bytes, bytes + count);
}

template <class T>
void StreamRawEncoder::put(const T& value, const char* operation) {
    checkOpen(operation);
    append(&value, sizeof value);
}

template <class T>
void StreamRawEncoder::putAll(const T* values, uint64_t count, const char* operation) {
    checkOpen(operation);
    append(values, count * sizeof *values);
}

// Geometric growth kept, as for the appends themselves.
void StreamRawEncoder::reserve(uint64_t count) {
    if (_ended || count <= _bytes.capacity() - _bytes.size())
        return;
    _bytes.reserve(std::max<std::size_t>(_bytes.size() + count, 2 * _bytes.capacity()));
}

void StreamRawEncoder::write(const uint8_t* bytes, uint64_t count) { putAll(bytes, count, "write"); }

void StreamRawEncoder::writeBool(bool value) {
    checkOpen("writeBool");
    _bytes.push_back(value ? 1 : 0);
}

void StreamRawEncoder::writeUInt8(uint8_t value) {
    checkOpen("writeUInt8");
    _bytes.push_back(value);
}

void StreamRawEncoder::writeUInt16(uint16_t value) { put(value, "writeUInt16"); }
void StreamRawEncoder::writeUInt32(uint32_t value) { put(value, "writeUInt32"); }
void StreamRawEncoder::writeUInt64(uint64_t value) { put(value, "writeUInt64"); }
void StreamRawEncoder::writeInt8(int8_t value) { put(value, "writeInt8"); }
void StreamRawEncoder::writeInt16(int16_t value) { put(value, "writeInt16"); }
void StreamRawEncoder::writeInt32(int32_t value) { put(value, "writeInt32"); }
void StreamRawEncoder::writeInt64(int64_t value) { put(value, "writeInt64"); }
void StreamRawEncoder::writeFloat(float value) { put(value, "writeFloat"); }
void StreamRawEncoder::writeDouble(double value) { put(value, "writeDouble"); }

void StreamRawEncoder::writeBlobId(const BlobId& value) {
    checkOpen("writeBlobId");
    append(value.data(), 20);
}

void StreamRawEncoder::writeCommitId(const CommitId& value) {
    checkOpen("writeCommitId");
    append(value.data(), 20);
}

void StreamRawEncoder::writeUUId(const UUId& value) {
    checkOpen("writeUUId");
    append(value.data(), 16);
}

void StreamRawEncoder::writeString(const std::string& value) {
    checkOpen("writeString");
    uint64_t count = value.size();
    append(&count, sizeof count);
    append(value.data(), count);
}

void StreamRawEncoder::writeBlob(const Blob& value) {
    checkOpen("writeBlob");
    uint64_t count = value.size();
    append(&count, sizeof count);
    append(value.data(), count);
}

void StreamRawEncoder::writeUInt8s(const uint8_t* values, uint64_t count) { putAll(values, count, "writeUInt8s"); }
void StreamRawEncoder::writeUInt16s(const uint16_t* values, uint64_t count) { putAll(values, count, "writeUInt16s"); }
void StreamRawEncoder::writeUInt32s(const uint32_t* values, uint64_t count) { putAll(values, count, "writeUInt32s"); }
void StreamRawEncoder::writeUInt64s(const uint64_t* values, uint64_t count) { putAll(values, count, "writeUInt64s"); }
void StreamRawEncoder::writeInt8s(const int8_t* values, uint64_t count) { putAll(values, count, "writeInt8s"); }
void StreamRawEncoder::writeInt16s(const int16_t* values, uint64_t count) { putAll(values, count, "writeInt16s"); }
void StreamRawEncoder::writeInt32s(const int32_t* values, uint64_t count) { putAll(values, count, "writeInt32s"); }
void StreamRawEncoder::writeInt64s(const int64_t* values, uint64_t count) { putAll(values, count, "writeInt64s"); }
void StreamRawEncoder::writeFloats(const float* values, uint64_t count) { putAll(values, count, "writeFloats"); }
void StreamRawEncoder::writeDoubles(const double* values, uint64_t count) { putAll(values, count, "writeDoubles"); }

Blob StreamRawEncoder::endEncoding() {
    checkOpen("endEncoding");
    _ended = true;
    Blob bytes = std::move(_bytes);
    _bytes = Blob();
    return bytes;
}

} // namespace Korvid
