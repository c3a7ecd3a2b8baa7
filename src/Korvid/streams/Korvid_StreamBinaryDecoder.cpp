#include "Korvid_StreamBinaryDecoder.h"

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

#include <algorithm>
#include <cstring>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamBinaryDecoder";
} // namespace

StreamBinaryDecoder::StreamBinaryDecoder(const Blob& blob, bool swap) : _blob(blob), _swap(swap) {}

std::shared_ptr<StreamBinaryDecoder> StreamBinaryDecoder::make(const Blob& blob) {
    return std::make_shared<StreamBinaryDecoder>(blob, StreamBinaryByteOrder::hostSwaps);
}

std::string StreamBinaryDecoder::codecName() const { return CodecNames::streamBinary; }

const uint8_t* StreamBinaryDecoder::take(uint64_t count, const char* operation) {
    // Compared against what is left, so a huge count cannot wrap the sum.
    if (count > _blob.size() - _offset)
        throw StreamErrors::prematureEnd(kComponent, operation);
    const uint8_t* bytes = _blob.data() + _offset;
    _offset += count;
    return bytes;
}

template <class T>
T StreamBinaryDecoder::takeValue(const char* operation) {
    return StreamBinaryByteOrder::load<T>(take(sizeof(T), operation), _swap);
}

// Element by element: a shortfall keeps the elements read before it.
template <class T>
void StreamBinaryDecoder::takeEach(T* values, uint64_t count, const char* operation) {
    if (_swap) {
        for (uint64_t i = 0; i < count; ++i)
            values[i] = takeValue<T>(operation);
        return;
    }
    // Unswapped: copy the whole elements that are there in one block, then
    // fail as the element-wise read would at the first missing element.
    uint64_t whole = std::min<uint64_t>(count, (_blob.size() - _offset) / sizeof(T));
    if (whole != 0) {
        std::memcpy(values, _blob.data() + _offset, whole * sizeof(T));
        _offset += whole * sizeof(T);
    }
    if (whole < count)
        throw StreamErrors::prematureEnd(kComponent, operation);
}

bool StreamBinaryDecoder::readBool() { return takeValue<uint8_t>("readBool") != 0; }
uint8_t StreamBinaryDecoder::readUInt8() { return takeValue<uint8_t>("readUInt8"); }
uint16_t StreamBinaryDecoder::readUInt16() { return takeValue<uint16_t>("readUInt16"); }
uint32_t StreamBinaryDecoder::readUInt32() { return takeValue<uint32_t>("readUInt32"); }
uint64_t StreamBinaryDecoder::readUInt64() { return takeValue<uint64_t>("readUInt64"); }
int8_t StreamBinaryDecoder::readInt8() { return takeValue<int8_t>("readInt8"); }
int16_t StreamBinaryDecoder::readInt16() { return takeValue<int16_t>("readInt16"); }
int32_t StreamBinaryDecoder::readInt32() { return takeValue<int32_t>("readInt32"); }
int64_t StreamBinaryDecoder::readInt64() { return takeValue<int64_t>("readInt64"); }
float StreamBinaryDecoder::readFloat() { return takeValue<float>("readFloat"); }
double StreamBinaryDecoder::readDouble() { return takeValue<double>("readDouble"); }

BlobId StreamBinaryDecoder::readBlobId() {
    BlobId::Bytes bytes;
    std::memcpy(bytes.data(), take(bytes.size(), "readBlobId"), bytes.size());
    return BlobId(bytes);
}

CommitId StreamBinaryDecoder::readCommitId() {
    CommitId::Bytes bytes;
    std::memcpy(bytes.data(), take(bytes.size(), "readCommitId"), bytes.size());
    return CommitId(bytes);
}

UUId StreamBinaryDecoder::readUUId() {
    UUId::Bytes bytes;
    std::memcpy(bytes.data(), take(bytes.size(), "readUUId"), bytes.size());
    return UUId(bytes);
}

// The count is checked against the bytes left before anything is allocated.
std::string StreamBinaryDecoder::readString() {
    uint64_t count = readUInt64();
    const uint8_t* bytes = take(count, "readString");
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

Blob StreamBinaryDecoder::readBlob() {
    uint64_t count = readUInt64();
    const uint8_t* bytes = take(count, "readBlob");
    return Blob(bytes, bytes + count);
}

void StreamBinaryDecoder::readUInt8s(uint8_t* values, uint64_t count) { takeEach(values, count, "readUInt8"); }
void StreamBinaryDecoder::readUInt16s(uint16_t* values, uint64_t count) { takeEach(values, count, "readUInt16"); }
void StreamBinaryDecoder::readUInt32s(uint32_t* values, uint64_t count) { takeEach(values, count, "readUInt32"); }
void StreamBinaryDecoder::readUInt64s(uint64_t* values, uint64_t count) { takeEach(values, count, "readUInt64"); }
void StreamBinaryDecoder::readInt8s(int8_t* values, uint64_t count) { takeEach(values, count, "readInt8"); }
void StreamBinaryDecoder::readInt16s(int16_t* values, uint64_t count) { takeEach(values, count, "readInt16"); }
void StreamBinaryDecoder::readInt32s(int32_t* values, uint64_t count) { takeEach(values, count, "readInt32"); }
void StreamBinaryDecoder::readInt64s(int64_t* values, uint64_t count) { takeEach(values, count, "readInt64"); }
void StreamBinaryDecoder::readFloats(float* values, uint64_t count) { takeEach(values, count, "readFloat"); }
void StreamBinaryDecoder::readDoubles(double* values, uint64_t count) { takeEach(values, count, "readDouble"); }

uint64_t StreamBinaryDecoder::read(uint8_t* buffer, uint64_t count) {
    const uint8_t* bytes = take(count, "read");
    if (count != 0)
        std::memcpy(buffer, bytes, count);
    return _offset;
}

const Blob& StreamBinaryDecoder::blob() const { return _blob; }

bool StreamBinaryDecoder::hasMore() const { return _offset < _blob.size(); }

uint64_t StreamBinaryDecoder::offset() const { return _offset; }

void StreamBinaryDecoder::setOffset(uint64_t offset) {
    if (offset >= _blob.size())
        throw StreamErrors::prematureEnd(kComponent, "setOffset");
    _offset = offset;
}

void StreamBinaryDecoder::rewind() { _offset = 0; }

} // namespace Korvid
