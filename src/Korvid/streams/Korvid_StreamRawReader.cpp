#include "Korvid_StreamRawReader.h"

#include "Korvid_StreamCodecInstancing.h"

#include <algorithm>

namespace Korvid {

namespace {
// Bound of one piece when a string or blob count exceeds what the source
// says it holds.
constexpr uint64_t kPieceSize = uint64_t(1) << 20;
} // namespace

StreamRawReader::StreamRawReader(std::shared_ptr<StreamRawReading> source) : _source(std::move(source)) {}

std::shared_ptr<StreamRawReader> StreamRawReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamRawReader>(std::move(source));
}

std::string StreamRawReader::codecName() const { return CodecNames::streamRaw; }

template <class T>
T StreamRawReader::readValue() {
    T value;
    _source->read(reinterpret_cast<uint8_t*>(&value), sizeof value);
    return value;
}

template <class Bytes>
Bytes StreamRawReader::readBytes() {
    uint64_t count = readValue<uint64_t>();
    Bytes bytes;
    if (count == 0)
        return bytes;
    if (count <= remaining()) {
        bytes.resize(count);
        _source->read(reinterpret_cast<uint8_t*>(bytes.data()), count);
        return bytes;
    }
    // A count beyond what the source holds is corrupt (or the source's size
    // is stale): never reserve it up front. Take bounded pieces, asking for
    // one byte more than the source holds once it runs low, so that the
    // source raises its own premature-end error as soon as it runs out.
    while (bytes.size() < count) {
        uint64_t piece = std::min(count - bytes.size(), kPieceSize);
        uint64_t left = remaining();
        if (left < piece)
            piece = left + 1;
        std::size_t at = bytes.size();
        bytes.resize(at + piece);
        _source->read(reinterpret_cast<uint8_t*>(bytes.data()) + at, piece);
    }
    return bytes;
}

bool StreamRawReader::readBool() { return readValue<uint8_t>() != 0; }
uint8_t StreamRawReader::readUInt8() { return readValue<uint8_t>(); }
uint16_t StreamRawReader::readUInt16() { return readValue<uint16_t>(); }
uint32_t StreamRawReader::readUInt32() { return readValue<uint32_t>(); }
uint64_t StreamRawReader::readUInt64() { return readValue<uint64_t>(); }
int8_t StreamRawReader::readInt8() { return readValue<int8_t>(); }
int16_t StreamRawReader::readInt16() { return readValue<int16_t>(); }
int32_t StreamRawReader::readInt32() { return readValue<int32_t>(); }
int64_t StreamRawReader::readInt64() { return readValue<int64_t>(); }
float StreamRawReader::readFloat() { return readValue<float>(); }
double StreamRawReader::readDouble() { return readValue<double>(); }

BlobId StreamRawReader::readBlobId() { return BlobId(readValue<BlobId::Bytes>()); }
CommitId StreamRawReader::readCommitId() { return CommitId(readValue<CommitId::Bytes>()); }
UUId StreamRawReader::readUUId() { return UUId(readValue<UUId::Bytes>()); }

std::string StreamRawReader::readString() { return readBytes<std::string>(); }
Blob StreamRawReader::readBlob() { return readBytes<Blob>(); }

void StreamRawReader::readUInt8s(uint8_t* values, uint64_t count) { _source->read(values, count); }
void StreamRawReader::readUInt16s(uint16_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readUInt32s(uint32_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readUInt64s(uint64_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readInt8s(int8_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count);
}
void StreamRawReader::readInt16s(int16_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readInt32s(int32_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readInt64s(int64_t* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readFloats(float* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}
void StreamRawReader::readDoubles(double* values, uint64_t count) {
    _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof *values);
}

uint64_t StreamRawReader::read(uint8_t* buffer, uint64_t count) { return _source->read(buffer, count); }

uint64_t StreamRawReader::remaining() const { return _source->size() - _source->offset(); }

} // namespace Korvid
