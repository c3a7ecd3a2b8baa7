#include "Korvid_StreamBinaryReader.h"

#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamCodecInstancing.h"

#include <algorithm>

namespace Korvid {

namespace {
// The largest piece taken at once when a count claims more than the source
// holds: the source then raises its own error long before the count is reached.
constexpr uint64_t kPieceSize = 64 * 1024;
} // namespace

StreamBinaryReader::StreamBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap)
    : _source(std::move(source)), _swap(swap) {}

std::shared_ptr<StreamBinaryReader> StreamBinaryReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamBinaryReader>(std::move(source), StreamBinaryByteOrder::hostSwaps);
}

std::string StreamBinaryReader::codecName() const { return CodecNames::streamBinary; }

template <class T>
T StreamBinaryReader::readValue() {
    uint8_t bytes[sizeof(T)];
    _source->read(bytes, sizeof(T));
    return StreamBinaryByteOrder::load<T>(bytes, _swap);
}

template <class T>
void StreamBinaryReader::readEach(T* values, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i)
        values[i] = readValue<T>();
}

// A count the source holds is read in one piece. A larger one (a corrupted
// count, or a source whose offset stands past its size) is taken in bounded
// pieces, so memory never runs far ahead of the bytes actually delivered.
template <class Bytes>
Bytes StreamBinaryReader::readCounted() {
    uint64_t count = readUInt64();
    Bytes bytes;
    if (count == 0)
        return bytes;
    uint64_t size = _source->size();
    uint64_t at = _source->offset();
    if (at <= size && count <= size - at) {
        bytes.resize(count);
        _source->read(reinterpret_cast<uint8_t*>(bytes.data()), count);
        return bytes;
    }
    for (uint64_t left = count; left > 0;) {
        uint64_t piece = std::min(left, kPieceSize);
        std::size_t filled = bytes.size();
        bytes.resize(filled + piece);
        _source->read(reinterpret_cast<uint8_t*>(bytes.data()) + filled, piece);
        left -= piece;
    }
    return bytes;
}

bool StreamBinaryReader::readBool() { return readValue<uint8_t>() != 0; }
uint8_t StreamBinaryReader::readUInt8() { return readValue<uint8_t>(); }
uint16_t StreamBinaryReader::readUInt16() { return readValue<uint16_t>(); }
uint32_t StreamBinaryReader::readUInt32() { return readValue<uint32_t>(); }
uint64_t StreamBinaryReader::readUInt64() { return readValue<uint64_t>(); }
int8_t StreamBinaryReader::readInt8() { return readValue<int8_t>(); }
int16_t StreamBinaryReader::readInt16() { return readValue<int16_t>(); }
int32_t StreamBinaryReader::readInt32() { return readValue<int32_t>(); }
int64_t StreamBinaryReader::readInt64() { return readValue<int64_t>(); }
float StreamBinaryReader::readFloat() { return readValue<float>(); }
double StreamBinaryReader::readDouble() { return readValue<double>(); }

BlobId StreamBinaryReader::readBlobId() {
    BlobId::Bytes bytes;
    _source->read(bytes.data(), bytes.size());
    return BlobId(bytes);
}

CommitId StreamBinaryReader::readCommitId() {
    CommitId::Bytes bytes;
    _source->read(bytes.data(), bytes.size());
    return CommitId(bytes);
}

UUId StreamBinaryReader::readUUId() {
    UUId::Bytes bytes;
    _source->read(bytes.data(), bytes.size());
    return UUId(bytes);
}

std::string StreamBinaryReader::readString() { return readCounted<std::string>(); }
Blob StreamBinaryReader::readBlob() { return readCounted<Blob>(); }

void StreamBinaryReader::readUInt8s(uint8_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readUInt16s(uint16_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readUInt32s(uint32_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readUInt64s(uint64_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readInt8s(int8_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readInt16s(int16_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readInt32s(int32_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readInt64s(int64_t* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readFloats(float* values, uint64_t count) { readEach(values, count); }
void StreamBinaryReader::readDoubles(double* values, uint64_t count) { readEach(values, count); }

uint64_t StreamBinaryReader::read(uint8_t* buffer, uint64_t count) { return _source->read(buffer, count); }

uint64_t StreamBinaryReader::remaining() const { return _source->size() - _source->offset(); }

} // namespace Korvid
