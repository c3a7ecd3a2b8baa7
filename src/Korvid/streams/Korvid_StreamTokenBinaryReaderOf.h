/*
 * Decodes values that each carry a leading kind byte, and refuses a value whose byte does not
 * match the method called. A public read first goes through `expectToken` or, for arrays,
 * `expectArrayHeader`, and then hands over to `_binary` for the payload. Both steps advance the
 * one source held inside `_binary`, so the check must come first and calls must follow the order
 * in which the values were written. A failed check throws without stepping back, which leaves the
 * source just past the bytes already examined.
 */
#pragma once

#include "Korvid_GeneralErrors.h"
#include "Korvid_StreamBinaryReaderOf.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StreamToken.h"
#include "Korvid_StringHelper.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Korvid {

// The token-binary layout, read once over a byte source: every read checks
// its token first, then reads the binary layout beneath, whose shortfalls
// raise as the binary decoder's or the source's. `Interface` is
// StreamReading or StreamDecoding.
template <class Source, class Interface>
class StreamTokenBinaryReaderOf : public Interface {
public:
    // `swap` reverses every multi-byte number and count; the token errors
    // carry `component`, which outlives the reader.
    StreamTokenBinaryReaderOf(Source source, bool swap, const std::string& component)
        : _binary(std::move(source), swap), _component(&component) {}

    std::string codecName() const override { return CodecNames::streamTokenBinary; }
    bool readBool() final {
        expectToken(StreamToken::Bool, "readBool");
        return _binary.readBool();
    }
    uint8_t readUInt8() final {
        expectToken(StreamToken::UInt8, "readUInt8");
        return _binary.readUInt8();
    }
    // For instance, a uint16 takes three bytes: token 2, consumed by the check, then the two value
    // bytes that `_binary` reads.
    uint16_t readUInt16() final {
        expectToken(StreamToken::UInt16, "readUInt16");
        return _binary.readUInt16();
    }
    uint32_t readUInt32() final {
        expectToken(StreamToken::UInt32, "readUInt32");
        return _binary.readUInt32();
    }
    uint64_t readUInt64() final {
        expectToken(StreamToken::UInt64, "readUInt64");
        return _binary.readUInt64();
    }
    int8_t readInt8() final {
        expectToken(StreamToken::Int8, "readInt8");
        return _binary.readInt8();
    }
    int16_t readInt16() final {
        expectToken(StreamToken::Int16, "readInt16");
        return _binary.readInt16();
    }
    // An int32 and a uint32 have payloads of equal width, so only the token (7 against 3) stops
    // one being read as the other.
    int32_t readInt32() final {
        expectToken(StreamToken::Int32, "readInt32");
        return _binary.readInt32();
    }
    int64_t readInt64() final {
        expectToken(StreamToken::Int64, "readInt64");
        return _binary.readInt64();
    }
    float readFloat() final {
        expectToken(StreamToken::Float, "readFloat");
        return _binary.readFloat();
    }
    double readDouble() final {
        expectToken(StreamToken::Double, "readDouble");
        return _binary.readDouble();
    }
    // Blob ids and commit ids encode to the same length; token 11 here and 12 below are what keep
    // them from being swapped unnoticed.
    BlobId readBlobId() final {
        expectToken(StreamToken::BlobId, "readBlobId");
        return _binary.readBlobId();
    }
    CommitId readCommitId() final {
        expectToken(StreamToken::CommitId, "readCommitId");
        return _binary.readCommitId();
    }
    UUId readUUId() final {
        expectToken(StreamToken::UUId, "readUUId");
        return _binary.readUUId();
    }
    std::string readString() final {
        expectToken(StreamToken::String, "readString");
        return _binary.readString();
    }
    Blob readBlob() final {
        expectToken(StreamToken::Blob, "readBlob");
        return _binary.readBlob();
    }
    // In the array reads `count` must equal the stored count exactly. The header is checked before
    // `values` is written to, so a mismatch leaves the caller's buffer untouched.
    void readUInt8s(uint8_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::UInt8, count, "readUInt8s");
        _binary.readUInt8s(values, count);
    }
    void readUInt16s(uint16_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::UInt16, count, "readUInt16s");
        _binary.readUInt16s(values, count);
    }
    void readUInt32s(uint32_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::UInt32, count, "readUInt32s");
        _binary.readUInt32s(values, count);
    }
    void readUInt64s(uint64_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::UInt64, count, "readUInt64s");
        _binary.readUInt64s(values, count);
    }
    void readInt8s(int8_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Int8, count, "readInt8s");
        _binary.readInt8s(values, count);
    }
    void readInt16s(int16_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Int16, count, "readInt16s");
        _binary.readInt16s(values, count);
    }
    void readInt32s(int32_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Int32, count, "readInt32s");
        _binary.readInt32s(values, count);
    }
    void readInt64s(int64_t* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Int64, count, "readInt64s");
        _binary.readInt64s(values, count);
    }
    void readFloats(float* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Float, count, "readFloats");
        _binary.readFloats(values, count);
    }
    void readDoubles(double* values, uint64_t count) final {
        expectArrayHeader(StreamToken::Double, count, "readDoubles");
        _binary.readDoubles(values, count);
    }
    // No token: the block holds this codec's encodings, tokens included.
    uint64_t read(uint8_t* buffer, uint64_t count) final { return _binary.read(buffer, count); }
    // Passed on from the layer beneath, with nothing subtracted for tokens or array framing still
    // ahead.
    uint64_t remaining() const final { return _binary.remaining(); }

    // This is the same source the reads use: moving it directly changes which byte the next check
    // takes for a token.
    Source& source() { return _binary.source(); }
    const Source& source() const { return _binary.source(); }

private:
    // A missing token is reported under the caller's method, whatever the
    // layout beneath raised. The token stays consumed whatever follows.
    uint8_t readToken(const char* operation) {
        uint8_t token;
        try {
            // This must be the binary layer's read. The class's own `readUInt8` expects a token
            // first and would call back into this method without end.
            token = _binary.readUInt8();
        } catch (const std::exception&) {
            throw StreamErrors::prematureEnd(*_component, operation);
        }
        // 16 passes and 17 is refused, so `expectToken` only looks up names for bytes that are
        // real tokens.
        if (token > static_cast<uint8_t>(StreamToken::Array))
            throw StreamErrors::unknownToken(*_component, token, operation);
        return token;
    }

    // On a mismatch the token is consumed but the payload is not. If `readInt32` meets token 3, it
    // throws naming both kinds, and the four value bytes are still unread.
    void expectToken(StreamToken expected, const char* operation) {
        uint8_t found = readToken(operation);
        if (found != static_cast<uint8_t>(expected))
            throw StreamErrors::unexpectedToken(*_component, StringHelper::streamTokenName(found),
                                                StringHelper::streamTokenName(static_cast<uint8_t>(expected)),
                                                operation);
    }

    // Consumes the 11 bytes ahead of an array's elements: token 16, the element token, then token
    // 4 and an eight-byte count. Three int16 values therefore start with 16, 6, 4 and a count of
    // 3.
    void expectArrayHeader(StreamToken element, uint64_t count, const char* operation) {
        expectToken(StreamToken::Array, operation);
        expectToken(element, operation);
        // The public read is used because the count carries its own token. A missing or wrong
        // token here is thus reported under `readUInt64`, not under `operation`.
        uint64_t size = readUInt64();
        // There is no partial read: asking for 2 of 3 stored elements fails, as does asking for 4.
        // Zero is accepted only against a stored zero.
        if (count != size) {
            // Named as the file the check has always stood in: the component
            // with an underscore, at the line it had there.
            std::string file = *_component;
            // For example, "Korvid.StreamTokenBinaryDecoder" becomes
            // "Korvid_StreamTokenBinaryDecoder".
            std::replace(file.begin(), file.end(), '.', '_');
            throw GeneralErrors::failedAssertion(*_component, "count == size", file, 54);
        }
    }

    // Owns the source and so the read position. It is built on `StreamReading` whichever
    // `Interface` the outer class implements.
    StreamBinaryReaderOf<Source, StreamReading> _binary;
    // Not owned. The decoder and the reader both pass a function-local static string, which
    // satisfies the lifetime the constructor asks for.
    const std::string* _component;
};

} // namespace Korvid
