/*
 * Encodes values with a leading kind byte so that a reader can verify what it is about to decode.
 * Each typed write first calls `open` or `openArray`, which put the token or framing straight into
 * the sink, and then `_binary` writes the payload into that same sink. The byte order in the
 * output is therefore simply the call order, and nothing is held back or reordered here. If a
 * payload write throws, the token before it is not taken back.
 */
#pragma once

#include "Korvid_StreamBinaryWriterOf.h"
#include "Korvid_StreamToken.h"

namespace Korvid {

// The token-binary layout, written once over a byte sink: a token before
// every value of the binary layout, and arrays framed by token 16, the
// element's token and the count as a token-binary uint64. Each call checks
// the sink open under its own name before the first byte.
template <class Sink, class Interface>
class StreamTokenBinaryWriterOf : public Interface {
public:
    // `swap` reverses every multi-byte number and count.
    StreamTokenBinaryWriterOf(Sink sink, bool swap) : _binary(std::move(sink), swap) {}

    std::string codecName() const override { return CodecNames::streamTokenBinary; }
    void writeBool(bool value) final {
        open("writeBool", StreamToken::Bool);
        _binary.writeBool(value);
    }
    // Writing the value 7 gives two bytes, 1 and 7.
    void writeUInt8(uint8_t value) final {
        open("writeUInt8", StreamToken::UInt8);
        _binary.writeUInt8(value);
    }
    void writeUInt16(uint16_t value) final {
        open("writeUInt16", StreamToken::UInt16);
        _binary.writeUInt16(value);
    }
    void writeUInt32(uint32_t value) final {
        open("writeUInt32", StreamToken::UInt32);
        _binary.writeUInt32(value);
    }
    void writeUInt64(uint64_t value) final {
        open("writeUInt64", StreamToken::UInt64);
        _binary.writeUInt64(value);
    }
    void writeInt8(int8_t value) final {
        open("writeInt8", StreamToken::Int8);
        _binary.writeInt8(value);
    }
    void writeInt16(int16_t value) final {
        open("writeInt16", StreamToken::Int16);
        _binary.writeInt16(value);
    }
    void writeInt32(int32_t value) final {
        open("writeInt32", StreamToken::Int32);
        _binary.writeInt32(value);
    }
    void writeInt64(int64_t value) final {
        open("writeInt64", StreamToken::Int64);
        _binary.writeInt64(value);
    }
    void writeFloat(float value) final {
        open("writeFloat", StreamToken::Float);
        _binary.writeFloat(value);
    }
    void writeDouble(double value) final {
        open("writeDouble", StreamToken::Double);
        _binary.writeDouble(value);
    }
    // The token is what tells this id from a commit id, since both take 21 bytes in all.
    void writeBlobId(const BlobId& value) final {
        open("writeBlobId", StreamToken::BlobId);
        _binary.writeBlobId(value);
    }
    void writeCommitId(const CommitId& value) final {
        open("writeCommitId", StreamToken::CommitId);
        _binary.writeCommitId(value);
    }
    void writeUUId(const UUId& value) final {
        open("writeUUId", StreamToken::UUId);
        _binary.writeUUId(value);
    }
    void writeString(const std::string& value) final {
        open("writeString", StreamToken::String);
        _binary.writeString(value);
    }
    // Not final: the gatherer writes lent bytes in place of one blob.
    void writeBlob(const Blob& value) override {
        open("writeBlob", StreamToken::Blob);
        _binary.writeBlob(value);
    }
    // A blob's start without its bytes, for a caller that sends the bytes
    // from where they lie.
    void writeBlobHeader(uint64_t size) {
        // Opens under `writeBlob`, so a refusal names the same operation whichever way the blob is
        // sent. The caller must follow with exactly `size` bytes before any other write, or the
        // reader will take blob bytes for tokens or tokens for blob bytes.
        open("writeBlob", StreamToken::Blob);
        _binary.writeBlobHeader(size);
    }
    // The array writes emit their framing even when `count` is zero, because the reader's array
    // calls expect it and compare the count.
    void writeUInt8s(const uint8_t* values, uint64_t count) final {
        openArray("writeUInt8s", StreamToken::UInt8, count);
        _binary.writeUInt8s(values, count);
    }
    void writeUInt16s(const uint16_t* values, uint64_t count) final {
        openArray("writeUInt16s", StreamToken::UInt16, count);
        _binary.writeUInt16s(values, count);
    }
    void writeUInt32s(const uint32_t* values, uint64_t count) final {
        openArray("writeUInt32s", StreamToken::UInt32, count);
        _binary.writeUInt32s(values, count);
    }
    void writeUInt64s(const uint64_t* values, uint64_t count) final {
        openArray("writeUInt64s", StreamToken::UInt64, count);
        _binary.writeUInt64s(values, count);
    }
    void writeInt8s(const int8_t* values, uint64_t count) final {
        openArray("writeInt8s", StreamToken::Int8, count);
        _binary.writeInt8s(values, count);
    }
    void writeInt16s(const int16_t* values, uint64_t count) final {
        openArray("writeInt16s", StreamToken::Int16, count);
        _binary.writeInt16s(values, count);
    }
    void writeInt32s(const int32_t* values, uint64_t count) final {
        openArray("writeInt32s", StreamToken::Int32, count);
        _binary.writeInt32s(values, count);
    }
    void writeInt64s(const int64_t* values, uint64_t count) final {
        openArray("writeInt64s", StreamToken::Int64, count);
        _binary.writeInt64s(values, count);
    }
    void writeFloats(const float* values, uint64_t count) final {
        openArray("writeFloats", StreamToken::Float, count);
        _binary.writeFloats(values, count);
    }
    void writeDoubles(const double* values, uint64_t count) final {
        openArray("writeDoubles", StreamToken::Double, count);
        _binary.writeDoubles(values, count);
    }
    // No token: the block holds this codec's encodings, tokens included.
    void write(const uint8_t* bytes, uint64_t count) final {
        // Calls the sink's own `open`, not the helper below, which would add a token.
        sink().open("write");
        _binary.write(bytes, count);
    }

    // The encoder ends, queries and reserves through this. Bytes put here directly get neither a
    // token nor the open check of the typed writes.
    Sink& sink() { return _binary.sink(); }
    const Sink& sink() const { return _binary.sink(); }

private:
    // The open check comes before the token, so a refused call leaves no stray token in the
    // output.
    void open(const char* operation, StreamToken token) {
        sink().open(operation);
        sink().putByte(static_cast<uint8_t>(token));
    }

    // Writes the 11 framing bytes that `expectArrayHeader` consumes. Three int16 values give 16,
    // 6, 4, the eight-byte count 3 and then six element bytes, 17 in all.
    void openArray(const char* operation, StreamToken element, uint64_t count) {
        open(operation, StreamToken::Array);
        sink().putByte(static_cast<uint8_t>(element));
        // The count's token is put by hand and its value goes through `_binary`. The public
        // `writeUInt64` would yield the same bytes but repeat the open check under its own name
        // instead of `operation`.
        sink().putByte(static_cast<uint8_t>(StreamToken::UInt64));
        _binary.writeUInt64(count);
    }

    // Holds the only sink. Its own writes add no tokens, so every payload must be preceded by one
    // of the helpers above.
    StreamBinaryWriterOf<Sink, StreamWriting> _binary;
};

} // namespace Korvid
