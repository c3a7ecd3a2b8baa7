/*
 * Turns a sequence of field writes into a list of parts. Small fields collect in one open encoder;
 * a large blob closes it, then adds its header and a pointer to its own bytes, and the next field
 * opens a new encoder. Finishing closes the last encoder and hands out the list. Parts only point
 * at bytes, which belong either to the writer's stored runs or to the caller's blobs, so both must
 * stay alive until the parts have been used.
 */
#include "Korvid_RPCPacketBodyWriter.h"

#include "Korvid_StreamCodecInstancing.h"

#include <cstring>

namespace Korvid {

// Relies on both encodings ending in the same 8-byte form of a length. With the token-binary codec
// the header is 9 bytes, so the copy replaces bytes 1 to 8 and keeps the token at 0.
Blob encodeBlobHeader(const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t size) {
    // The header of an empty blob, its length then set to `size` as the
    // codec writes a uint64: the same bytes as the start of the blob itself.
    auto encoder = codec->createEncoder();
    // An empty blob has no content after its length, which is why the length is the last thing in
    // the header.
    encoder->writeBlob(Blob());
    Blob header = encoder->endEncoding();
    auto sizeEncoder = codec->createEncoder();
    sizeEncoder->writeUInt64(size);
    const Blob length = sizeEncoder->endEncoding();
    std::memcpy(header.data() + header.size() - 8, length.data() + length.size() - 8, 8);
    return header;
}

RPCPacketBodyWriter::RPCPacketBodyWriter(std::shared_ptr<StreamCodecInstancing> codec) : _codec(std::move(codec)) {}

StreamEncoding& RPCPacketBodyWriter::run() {
    // Made at the first write: a body without fields costs no encoder.
    if (!_run)
        _run = _codec->createEncoder();
    return *_run;
}

// Keeps the pointer without copying. Skipped empty parts leave the size unchanged, so it stays the
// sum of the listed parts.
void RPCPacketBodyWriter::addPart(const uint8_t* data, uint64_t size) {
    if (size == 0)
        return;
    _parts.push_back(Part{data, size});
    _size += size;
}

void RPCPacketBodyWriter::endRun() {
    if (!_run)
        return;
    _runs.push_back(_run->endEncoding());
    _run.reset();
    // The pointer is taken from the blob stored in _runs, not from a temporary, so the part stays
    // valid after this method returns.
    addPart(_runs.back().data(), _runs.back().size());
}

// Call this before reading size(): bytes in a run still open are not counted until it ends.
// Calling it again with no write between returns the same parts.
const std::vector<RPCPacketBodyWriter::Part>& RPCPacketBodyWriter::finish() {
    endRun();
    return _parts;
}

// A blob of 65535 bytes is encoded into the run, one of 65536 stays in place. Writing a bool, a
// 100000-byte blob and another bool gives four parts: run, 9-byte header with the token-binary
// codec, blob, run.
void RPCPacketBodyWriter::writeBlob(const Blob& value) {
    if (value.size() < inPlaceBlobSize) {
        run().writeBlob(value);
        return;
    }
    // The run so far, the blob's header in a run of its own, the blob in
    // place; what follows starts a fresh run.
    endRun();
    // The open run has to be ended first, or fields written before the blob would come after it in
    // the parts.
    _runs.push_back(encodeBlobHeader(_codec, value.size()));
    addPart(_runs.back().data(), _runs.back().size());
    addPart(value.data(), value.size());
}

std::string RPCPacketBodyWriter::codecName() const { return _codec->name(); }
void RPCPacketBodyWriter::writeBool(bool value) { run().writeBool(value); }
void RPCPacketBodyWriter::writeUInt8(uint8_t value) { run().writeUInt8(value); }
void RPCPacketBodyWriter::writeUInt16(uint16_t value) { run().writeUInt16(value); }
void RPCPacketBodyWriter::writeUInt32(uint32_t value) { run().writeUInt32(value); }
void RPCPacketBodyWriter::writeUInt64(uint64_t value) { run().writeUInt64(value); }
void RPCPacketBodyWriter::writeInt8(int8_t value) { run().writeInt8(value); }
void RPCPacketBodyWriter::writeInt16(int16_t value) { run().writeInt16(value); }
void RPCPacketBodyWriter::writeInt32(int32_t value) { run().writeInt32(value); }
void RPCPacketBodyWriter::writeInt64(int64_t value) { run().writeInt64(value); }
void RPCPacketBodyWriter::writeFloat(float value) { run().writeFloat(value); }
void RPCPacketBodyWriter::writeDouble(double value) { run().writeDouble(value); }
void RPCPacketBodyWriter::writeBlobId(const BlobId& value) { run().writeBlobId(value); }
void RPCPacketBodyWriter::writeCommitId(const CommitId& value) { run().writeCommitId(value); }
void RPCPacketBodyWriter::writeUUId(const UUId& value) { run().writeUUId(value); }
void RPCPacketBodyWriter::writeString(const std::string& value) { run().writeString(value); }
// Arrays are encoded into the run whatever their size; only writeBlob leaves bytes in place.
void RPCPacketBodyWriter::writeUInt8s(const uint8_t* values, uint64_t count) { run().writeUInt8s(values, count); }
void RPCPacketBodyWriter::writeUInt16s(const uint16_t* values, uint64_t count) { run().writeUInt16s(values, count); }
void RPCPacketBodyWriter::writeUInt32s(const uint32_t* values, uint64_t count) { run().writeUInt32s(values, count); }
void RPCPacketBodyWriter::writeUInt64s(const uint64_t* values, uint64_t count) { run().writeUInt64s(values, count); }
void RPCPacketBodyWriter::writeInt8s(const int8_t* values, uint64_t count) { run().writeInt8s(values, count); }
void RPCPacketBodyWriter::writeInt16s(const int16_t* values, uint64_t count) { run().writeInt16s(values, count); }
void RPCPacketBodyWriter::writeInt32s(const int32_t* values, uint64_t count) { run().writeInt32s(values, count); }
void RPCPacketBodyWriter::writeInt64s(const int64_t* values, uint64_t count) { run().writeInt64s(values, count); }
void RPCPacketBodyWriter::writeFloats(const float* values, uint64_t count) { run().writeFloats(values, count); }
void RPCPacketBodyWriter::writeDoubles(const double* values, uint64_t count) { run().writeDoubles(values, count); }
void RPCPacketBodyWriter::write(const uint8_t* bytes, uint64_t count) { run().write(bytes, count); }

} // namespace Korvid
