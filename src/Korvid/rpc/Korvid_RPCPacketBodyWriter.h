#pragma once

#include "Korvid_Blob.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {

class StreamCodecInstancing;
class StreamEncoding;

// Writes a packet body as a fresh encoder of the codec would, byte for byte,
// but leaves large blobs where they lie: the body comes out as parts, runs
// the codec encoded and, between them, the bytes of each large blob, to be
// sent in one gathering send. So a 16 MiB chunk is neither copied nor given a
// second buffer. The blobs must outlive the parts (the packet holds them).
class RPCPacketBodyWriter : public StreamWriting {
public:
    using Part = Socket::Part;

    // Blobs of at least this many bytes stay in place.
    static constexpr uint64_t inPlaceBlobSize = 64 * 1024;

    explicit RPCPacketBodyWriter(std::shared_ptr<StreamCodecInstancing> codec);

    // Ends the writing; the parts in order, empty ones left out.
    const std::vector<Part>& finish();
    // The body's size: every part's bytes.
    uint64_t size() const { return _size; }

    std::string codecName() const override;
    void writeBool(bool value) override;
    void writeUInt8(uint8_t value) override;
    void writeUInt16(uint16_t value) override;
    void writeUInt32(uint32_t value) override;
    void writeUInt64(uint64_t value) override;
    void writeInt8(int8_t value) override;
    void writeInt16(int16_t value) override;
    void writeInt32(int32_t value) override;
    void writeInt64(int64_t value) override;
    void writeFloat(float value) override;
    void writeDouble(double value) override;
    void writeBlobId(const BlobId& value) override;
    void writeCommitId(const CommitId& value) override;
    void writeUUId(const UUId& value) override;
    void writeString(const std::string& value) override;
    void writeBlob(const Blob& value) override;
    void writeUInt8s(const uint8_t* values, uint64_t count) override;
    void writeUInt16s(const uint16_t* values, uint64_t count) override;
    void writeUInt32s(const uint32_t* values, uint64_t count) override;
    void writeUInt64s(const uint64_t* values, uint64_t count) override;
    void writeInt8s(const int8_t* values, uint64_t count) override;
    void writeInt16s(const int16_t* values, uint64_t count) override;
    void writeInt32s(const int32_t* values, uint64_t count) override;
    void writeInt64s(const int64_t* values, uint64_t count) override;
    void writeFloats(const float* values, uint64_t count) override;
    void writeDoubles(const double* values, uint64_t count) override;
    void write(const uint8_t* bytes, uint64_t count) override;

private:
    // The run under way, made when first written to.
    StreamEncoding& run();
    // Ends the run under way, if any, and keeps its bytes as a part.
    void endRun();
    void addPart(const uint8_t* data, uint64_t size);

    std::shared_ptr<StreamCodecInstancing> _codec;
    std::shared_ptr<StreamEncoding> _run;
    // The encoded runs; moving a Blob keeps its bytes where they are.
    std::vector<Blob> _runs;
    std::vector<Part> _parts;
    uint64_t _size = 0;
};

// The bytes the codec writes before a blob of `size` bytes: with the
// token-binary codec, token 0x0F and the 8-byte length.
Blob encodeBlobHeader(const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t size);

} // namespace Korvid
