#include "Korvid_StreamRawDecoder.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

#include <cstring>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamRawDecoder";
}

StreamRawDecoder::StreamRawDecoder(const Blob& blob) : _blob(blob) {}

std::shared_ptr<StreamRawDecoder> StreamRawDecoder::make(const Blob& blob) {
    return std::make_shared<StreamRawDecoder>(blob);
}

std::string StreamRawDecoder::codecName() const { return CodecNames::streamRaw; }

void StreamRawDecoder::checkEOS(uint64_t count, uint64_t width) const {
    // The offset may stand past the end after setOffset; compare by division
    // so that neither the remainder nor count × width can wrap.
    uint64_t size = _blob.size();
    if (_offset > size || count > (size - _offset) / width)
        throw StreamErrors::prematureEnd(kComponent, "_checkEOS");
}

void StreamRawDecoder::take(void* data, uint64_t count, uint64_t width) {
    checkEOS(count, width);
    uint64_t bytes = count * width;
    if (bytes > 0)
        std::memcpy(data, _blob.data() + _offset, bytes);
    _offset += bytes;
}

bool StreamRawDecoder::readBool() { return readUInt8() != 0; }

uint8_t StreamRawDecoder::readUInt8() {
    uint8_t value;
    take(&value, sizeof value);
    return value;
}

uint16_t StreamRawDecoder::readUInt16() {
    uint16_t value;
    take(&value, sizeof value);
    return value;
}

uint32_t StreamRawDecoder::readUInt32() {
    uint32_t value;
    take(&value, sizeof value);
    return value;
}

uint64_t StreamRawDecoder::readUInt64() {
    uint64_t value;
    take(&value, sizeof value);
    return value;
}

int8_t StreamRawDecoder::readInt8() {
    int8_t value;
    take(&value, sizeof value);
    return value;
}

int16_t StreamRawDecoder::readInt16() {
    int16_t value;
    take(&value, sizeof value);
    return value;
}

int32_t StreamRawDecoder::readInt32() {
    int32_t value;
    take(&value, sizeof value);
    return value;
}

int64_t StreamRawDecoder::readInt64() {
    int64_t value;
    take(&value, sizeof value);
    return value;
}

float StreamRawDecoder::readFloat() {
    float value;
    take(&value, sizeof value);
    return value;
}

double StreamRawDecoder::readDouble() {
    double value;
    take(&value, sizeof value);
    return value;
}

BlobId StreamRawDecoder::readBlobId() {
    BlobId::Bytes bytes;
    take(bytes.data(), bytes.size());
    return BlobId(bytes);
}

CommitId StreamRawDecoder::readCommitId() {
    CommitId::Bytes bytes;
    take(bytes.data(), bytes.size());
    return CommitId(bytes);
}

UUId StreamRawDecoder::readUUId() {
    UUId::Bytes bytes;
    take(bytes.data(), bytes.size());
    return UUId(bytes);
}

std::string StreamRawDecoder::readString() {
    uint64_t count = readUInt64();
    // Checked before allocating, so a corrupt count costs nothing.
    checkEOS(count);
    std::string value(reinterpret_cast<const char*>(_blob.data() + _offset), count);
    _offset += count;
    return value;
}

Blob StreamRawDecoder::readBlob() {
    uint64_t count = readUInt64();
    checkEOS(count);
    Blob value(_blob.begin() + static_cast<std::ptrdiff_t>(_offset),
               _blob.begin() + static_cast<std::ptrdiff_t>(_offset + count));
    _offset += count;
    return value;
}

void StreamRawDecoder::readUInt8s(uint8_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readUInt16s(uint16_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readUInt32s(uint32_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readUInt64s(uint64_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readInt8s(int8_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readInt16s(int16_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readInt32s(int32_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readInt64s(int64_t* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readFloats(float* values, uint64_t count) { take(values, count, sizeof *values); }
void StreamRawDecoder::readDoubles(double* values, uint64_t count) { take(values, count, sizeof *values); }

uint64_t StreamRawDecoder::read(uint8_t* buffer, uint64_t count) {
    take(buffer, count);
    return _offset;
}

} // namespace Korvid
