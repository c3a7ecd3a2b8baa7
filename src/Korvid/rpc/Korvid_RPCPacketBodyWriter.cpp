#include "Korvid_RPCPacketBodyWriter.h"

#include "Korvid_StreamCodecInstancing.h"

#include <cstring>

namespace Korvid {

Blob encodeBlobHeader(const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t size) {
    // The header of an empty blob, its length then set to `size` as the
    // codec writes a uint64: the same bytes as the start of the blob itself.
    auto encoder = codec->createEncoder();
    encoder->writeBlob(Blob());
    Blob header = encoder->endEncoding();
    auto sizeEncoder = codec->createEncoder();
    sizeEncoder->writeUInt64(size);
    const Blob length = sizeEncoder->endEncoding();
    std::memcpy(header.data() + header.size() - 8, length.data() + length.size() - 8, 8);
    return header;
}

RPCPacketBodyWriter::RPCPacketBodyWriter(std::shared_ptr<StreamCodecInstancing> codec)
    : _codec(std::move(codec)), _run(_codec->createEncoder()) {}

void RPCPacketBodyWriter::addPart(const uint8_t* data, uint64_t size) {
    if (size == 0)
        return;
    _parts.push_back(Part{data, size});
    _size += size;
}

void RPCPacketBodyWriter::endRun() {
    _runs.push_back(_run->endEncoding());
    addPart(_runs.back().data(), _runs.back().size());
}

const std::vector<RPCPacketBodyWriter::Part>& RPCPacketBodyWriter::finish() {
    if (!_run->isEnded())
        endRun();
    return _parts;
}

void RPCPacketBodyWriter::writeBlob(const Blob& value) {
    if (value.size() < inPlaceBlobSize) {
        _run->writeBlob(value);
        return;
    }
    // The run so far, the blob's header in a run of its own, the blob in
    // place, and a fresh run for what follows.
    endRun();
    _runs.push_back(encodeBlobHeader(_codec, value.size()));
    addPart(_runs.back().data(), _runs.back().size());
    addPart(value.data(), value.size());
    _run = _codec->createEncoder();
}

std::string RPCPacketBodyWriter::codecName() const { return _codec->name(); }
void RPCPacketBodyWriter::writeBool(bool value) { _run->writeBool(value); }
void RPCPacketBodyWriter::writeUInt8(uint8_t value) { _run->writeUInt8(value); }
void RPCPacketBodyWriter::writeUInt16(uint16_t value) { _run->writeUInt16(value); }
void RPCPacketBodyWriter::writeUInt32(uint32_t value) { _run->writeUInt32(value); }
void RPCPacketBodyWriter::writeUInt64(uint64_t value) { _run->writeUInt64(value); }
void RPCPacketBodyWriter::writeInt8(int8_t value) { _run->writeInt8(value); }
void RPCPacketBodyWriter::writeInt16(int16_t value) { _run->writeInt16(value); }
void RPCPacketBodyWriter::writeInt32(int32_t value) { _run->writeInt32(value); }
void RPCPacketBodyWriter::writeInt64(int64_t value) { _run->writeInt64(value); }
void RPCPacketBodyWriter::writeFloat(float value) { _run->writeFloat(value); }
void RPCPacketBodyWriter::writeDouble(double value) { _run->writeDouble(value); }
void RPCPacketBodyWriter::writeBlobId(const BlobId& value) { _run->writeBlobId(value); }
void RPCPacketBodyWriter::writeCommitId(const CommitId& value) { _run->writeCommitId(value); }
void RPCPacketBodyWriter::writeUUId(const UUId& value) { _run->writeUUId(value); }
void RPCPacketBodyWriter::writeString(const std::string& value) { _run->writeString(value); }
void RPCPacketBodyWriter::writeUInt8s(const uint8_t* values, uint64_t count) { _run->writeUInt8s(values, count); }
void RPCPacketBodyWriter::writeUInt16s(const uint16_t* values, uint64_t count) { _run->writeUInt16s(values, count); }
void RPCPacketBodyWriter::writeUInt32s(const uint32_t* values, uint64_t count) { _run->writeUInt32s(values, count); }
void RPCPacketBodyWriter::writeUInt64s(const uint64_t* values, uint64_t count) { _run->writeUInt64s(values, count); }
void RPCPacketBodyWriter::writeInt8s(const int8_t* values, uint64_t count) { _run->writeInt8s(values, count); }
void RPCPacketBodyWriter::writeInt16s(const int16_t* values, uint64_t count) { _run->writeInt16s(values, count); }
void RPCPacketBodyWriter::writeInt32s(const int32_t* values, uint64_t count) { _run->writeInt32s(values, count); }
void RPCPacketBodyWriter::writeInt64s(const int64_t* values, uint64_t count) { _run->writeInt64s(values, count); }
void RPCPacketBodyWriter::writeFloats(const float* values, uint64_t count) { _run->writeFloats(values, count); }
void RPCPacketBodyWriter::writeDoubles(const double* values, uint64_t count) { _run->writeDoubles(values, count); }

} // namespace Korvid
