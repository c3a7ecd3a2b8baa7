/*
 * Encodes values as plain bytes, one after another, with no type marks between them. Numbers are
 * copied in the machine's own memory layout, so the reader must know the sequence of types and
 * share the byte order. Each write first checks that the stream is still open, then appends to one
 * growing buffer. endEncoding hands that buffer over and closes the encoder for good.
 */
#include "Korvid_StreamRawEncoder.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamRawEncoder";
}

std::shared_ptr<StreamRawEncoder> StreamRawEncoder::make() { return std::make_shared<StreamRawEncoder>(); }

std::string StreamRawEncoder::codecName() const { return CodecNames::streamRaw; }

// Runs before a write touches the buffer, so a rejected call adds no bytes. The operation name
// goes into the error.
void StreamRawEncoder::checkOpen(const char* operation) const {
    if (_ended)
        throw StreamErrors::streamIsEnded(kComponent, operation);
}

void StreamRawEncoder::append(const void* data, uint64_t count) {
    // Returns before data is used, so a null pointer is accepted together with a zero count.
    if (count == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), bytes, bytes + count);
}

void StreamRawEncoder::writeBool(bool value) {
    checkOpen("writeBool");
    // Written as exactly 1 or 0, not as the memory of a bool.
    _bytes.push_back(value ? 1 : 0);
}

void StreamRawEncoder::writeUInt8(uint8_t value) {
    checkOpen("writeUInt8");
    _bytes.push_back(value);
}

void StreamRawEncoder::writeUInt16(uint16_t value) {
    checkOpen("writeUInt16");
    // Copies the bytes as they lie in memory: 258 becomes 02 01 on a little-endian machine.
    append(&value, sizeof value);
}

void StreamRawEncoder::writeUInt32(uint32_t value) {
    checkOpen("writeUInt32");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeUInt64(uint64_t value) {
    checkOpen("writeUInt64");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeInt8(int8_t value) {
    checkOpen("writeInt8");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeInt16(int16_t value) {
    checkOpen("writeInt16");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeInt32(int32_t value) {
    checkOpen("writeInt32");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeInt64(int64_t value) {
    checkOpen("writeInt64");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeFloat(float value) {
    checkOpen("writeFloat");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeDouble(double value) {
    checkOpen("writeDouble");
    append(&value, sizeof value);
}

void StreamRawEncoder::writeBlobId(const BlobId& value) {
    checkOpen("writeBlobId");
    // Ids have a fixed size, so no length precedes them: 20 bytes for blob and commit ids, 16 for
    // a UUId.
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
    // The count is in bytes and takes 8 bytes itself, so "abc" adds 11 bytes and an empty string
    // 8.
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

// The plural writers add no count; a caller whose reader needs the length must write it
// separately.
void StreamRawEncoder::writeUInt8s(const uint8_t* values, uint64_t count) {
    checkOpen("writeUInt8s");
    append(values, count);
}

void StreamRawEncoder::writeUInt16s(const uint16_t* values, uint64_t count) {
    checkOpen("writeUInt16s");
    // append counts bytes, so the number of elements is scaled by their size: three uint16 values
    // add 6 bytes.
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeUInt32s(const uint32_t* values, uint64_t count) {
    checkOpen("writeUInt32s");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeUInt64s(const uint64_t* values, uint64_t count) {
    checkOpen("writeUInt64s");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeInt8s(const int8_t* values, uint64_t count) {
    checkOpen("writeInt8s");
    append(values, count);
}

void StreamRawEncoder::writeInt16s(const int16_t* values, uint64_t count) {
    checkOpen("writeInt16s");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeInt32s(const int32_t* values, uint64_t count) {
    checkOpen("writeInt32s");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeInt64s(const int64_t* values, uint64_t count) {
    checkOpen("writeInt64s");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeFloats(const float* values, uint64_t count) {
    checkOpen("writeFloats");
    append(values, count * sizeof *values);
}

void StreamRawEncoder::writeDoubles(const double* values, uint64_t count) {
    checkOpen("writeDoubles");
    append(values, count * sizeof *values);
}

// Works once: a second call, like any later write, throws because the stream has ended.
Blob StreamRawEncoder::endEncoding() {
    checkOpen("endEncoding");
    _ended = true;
    Blob bytes = std::move(_bytes);
    // A moved-from object has no guaranteed content, so the buffer is explicitly set back to
    // empty.
    _bytes = Blob();
    return bytes;
}

} // namespace Korvid
