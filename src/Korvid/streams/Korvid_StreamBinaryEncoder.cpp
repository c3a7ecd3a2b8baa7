#include "Korvid_StreamBinaryEncoder.h"

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamBinaryEncoder";
} // namespace

StreamBinaryEncoder::StreamBinaryEncoder(bool swap) : _swap(swap) {}

std::shared_ptr<StreamBinaryEncoder> StreamBinaryEncoder::make() {
    return std::make_shared<StreamBinaryEncoder>(StreamBinaryByteOrder::hostSwaps);
}

std::string StreamBinaryEncoder::codecName() const { return CodecNames::streamBinary; }

void StreamBinaryEncoder::checkOpen(const char* operation) const {
    if (_ended)
        throw StreamErrors::streamIsEnded(kComponent, operation);
}

// Room for `count` more bytes in one step, keeping the vector's geometric
// growth so that many small blobs in a row stay amortised.
void StreamBinaryEncoder::reserveFor(uint64_t count) {
    if (count <= _blob.capacity() - _blob.size())
        return;
    _blob.reserve(std::max<std::size_t>(_blob.size() + count, 2 * _blob.capacity()));
}

void StreamBinaryEncoder::appendBytes(const uint8_t* bytes, uint64_t count) {
    if (count != 0)
        _blob.insert(_blob.end(), bytes, bytes + count);
}

template <class T>
void StreamBinaryEncoder::append(T value, const char* operation) {
    checkOpen(operation);
    uint8_t bytes[sizeof(T)];
    StreamBinaryByteOrder::store(bytes, value, _swap);
    _blob.insert(_blob.end(), bytes, bytes + sizeof(T));
}

// Each element goes through its scalar path, ended check included: an empty
// array checks nothing.
template <class T>
void StreamBinaryEncoder::appendEach(const T* values, uint64_t count, const char* operation) {
    if (count == 0)
        return;
    checkOpen(operation);
    if (_swap) {
        for (uint64_t i = 0; i < count; ++i)
            append(values[i], operation);
        return;
    }
    // Unswapped elements already lie as the stream holds them: one block.
    appendBytes(reinterpret_cast<const uint8_t*>(values), count * sizeof(T));
}

void StreamBinaryEncoder::writeBool(bool value) { append<uint8_t>(value ? 1 : 0, "writeBool"); }
void StreamBinaryEncoder::writeUInt8(uint8_t value) { append(value, "writeUInt8"); }
void StreamBinaryEncoder::writeUInt16(uint16_t value) { append(value, "writeUInt16"); }
void StreamBinaryEncoder::writeUInt32(uint32_t value) { append(value, "writeUInt32"); }
void StreamBinaryEncoder::writeUInt64(uint64_t value) { append(value, "writeUInt64"); }
void StreamBinaryEncoder::writeInt8(int8_t value) { append(value, "writeInt8"); }
void StreamBinaryEncoder::writeInt16(int16_t value) { append(value, "writeInt16"); }
void StreamBinaryEncoder::writeInt32(int32_t value) { append(value, "writeInt32"); }
void StreamBinaryEncoder::writeInt64(int64_t value) { append(value, "writeInt64"); }
void StreamBinaryEncoder::writeFloat(float value) { append(value, "writeFloat"); }
void StreamBinaryEncoder::writeDouble(double value) { append(value, "writeDouble"); }

void StreamBinaryEncoder::writeBlobId(const BlobId& value) {
    checkOpen("writeBlobId");
    appendBytes(value.data(), 20);
}

void StreamBinaryEncoder::writeCommitId(const CommitId& value) {
    checkOpen("writeCommitId");
    appendBytes(value.data(), 20);
}

void StreamBinaryEncoder::writeUUId(const UUId& value) {
    checkOpen("writeUUId");
    appendBytes(value.data(), 16);
}

void StreamBinaryEncoder::writeString(const std::string& value) {
    checkOpen("writeString");
    uint8_t bytes[8];
    StreamBinaryByteOrder::store<uint64_t>(bytes, value.size(), _swap);
    _blob.insert(_blob.end(), bytes, bytes + 8);
    appendBytes(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void StreamBinaryEncoder::writeBlob(const Blob& value) {
    checkOpen("writeBlob");
    writeUInt64(value.size());
    reserveFor(value.size());
    appendBytes(value.data(), value.size());
}

void StreamBinaryEncoder::writeUInt8s(const uint8_t* values, uint64_t count) { appendEach(values, count, "writeUInt8"); }
void StreamBinaryEncoder::writeUInt16s(const uint16_t* values, uint64_t count) {
    appendEach(values, count, "writeUInt16");
}
void StreamBinaryEncoder::writeUInt32s(const uint32_t* values, uint64_t count) {
    appendEach(values, count, "writeUInt32");
}
void StreamBinaryEncoder::writeUInt64s(const uint64_t* values, uint64_t count) {
    appendEach(values, count, "writeUInt64");
}
void StreamBinaryEncoder::writeInt8s(const int8_t* values, uint64_t count) { appendEach(values, count, "writeInt8"); }
void StreamBinaryEncoder::writeInt16s(const int16_t* values, uint64_t count) { appendEach(values, count, "writeInt16"); }
void StreamBinaryEncoder::writeInt32s(const int32_t* values, uint64_t count) { appendEach(values, count, "writeInt32"); }
void StreamBinaryEncoder::writeInt64s(const int64_t* values, uint64_t count) { appendEach(values, count, "writeInt64"); }
void StreamBinaryEncoder::writeFloats(const float* values, uint64_t count) { appendEach(values, count, "writeFloat"); }
void StreamBinaryEncoder::writeDoubles(const double* values, uint64_t count) {
    appendEach(values, count, "writeDouble");
}

void StreamBinaryEncoder::write(const uint8_t* bytes, uint64_t count) {
    checkOpen("write");
    reserveFor(count);
    appendBytes(bytes, count);
}

Blob StreamBinaryEncoder::endEncoding() {
    checkOpen("endEncoding");
    _ended = true;
    return std::exchange(_blob, Blob());
}

bool StreamBinaryEncoder::isEnded() const { return _ended; }

void StreamBinaryEncoder::reserve(uint64_t count) {
    if (!_ended)
        reserveFor(count);
}

} // namespace Korvid
