#include "Korvid_StreamTokenBinaryDecoder.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamTokenBinaryDecoder";
const std::string kSourceFile = "Korvid_StreamTokenBinaryDecoder";
} // namespace

StreamTokenBinaryDecoder::StreamTokenBinaryDecoder(std::shared_ptr<StreamBinaryDecoder> decoder)
    : _decoder(std::move(decoder)) {}

std::shared_ptr<StreamTokenBinaryDecoder> StreamTokenBinaryDecoder::make(const Blob& blob) {
    return std::make_shared<StreamTokenBinaryDecoder>(StreamBinaryDecoder::make(blob));
}

std::string StreamTokenBinaryDecoder::codecName() const { return CodecNames::streamTokenBinary; }

void StreamTokenBinaryDecoder::checkToken(uint8_t token, const char* operation) const {
    if (token > static_cast<uint8_t>(StreamToken::Array))
        throw StreamErrors::unknownToken(kComponent, token, operation);
}

// A missing token is reported under the caller's method, not the wrapped
// decoder's "readUInt8". The token stays consumed whatever follows.
uint8_t StreamTokenBinaryDecoder::readToken(const char* operation) {
    uint8_t token;
    try {
        token = _decoder->readUInt8();
    } catch (const std::exception&) {
        throw StreamErrors::prematureEnd(kComponent, operation);
    }
    checkToken(token, operation);
    return token;
}

void StreamTokenBinaryDecoder::expectToken(StreamToken expected, const char* operation) {
    uint8_t found = readToken(operation);
    if (found != static_cast<uint8_t>(expected))
        throw StreamErrors::unexpectedToken(kComponent, StringHelper::streamTokenName(found), StringHelper::streamTokenName(static_cast<uint8_t>(expected)),
                                            operation);
}

void StreamTokenBinaryDecoder::expectArrayHeader(StreamToken element, uint64_t count, const char* operation) {
    expectToken(StreamToken::Array, operation);
    expectToken(element, operation);
    uint64_t size = readUInt64();
    if (count != size)
        throw GeneralErrors::failedAssertion(kComponent, "count == size", kSourceFile, __LINE__);
}

bool StreamTokenBinaryDecoder::readBool() {
    expectToken(StreamToken::Bool, "readBool");
    return _decoder->readBool();
}

uint8_t StreamTokenBinaryDecoder::readUInt8() {
    expectToken(StreamToken::UInt8, "readUInt8");
    return _decoder->readUInt8();
}

uint16_t StreamTokenBinaryDecoder::readUInt16() {
    expectToken(StreamToken::UInt16, "readUInt16");
    return _decoder->readUInt16();
}

uint32_t StreamTokenBinaryDecoder::readUInt32() {
    expectToken(StreamToken::UInt32, "readUInt32");
    return _decoder->readUInt32();
}

uint64_t StreamTokenBinaryDecoder::readUInt64() {
    expectToken(StreamToken::UInt64, "readUInt64");
    return _decoder->readUInt64();
}

int8_t StreamTokenBinaryDecoder::readInt8() {
    expectToken(StreamToken::Int8, "readInt8");
    return _decoder->readInt8();
}

int16_t StreamTokenBinaryDecoder::readInt16() {
    expectToken(StreamToken::Int16, "readInt16");
    return _decoder->readInt16();
}

int32_t StreamTokenBinaryDecoder::readInt32() {
    expectToken(StreamToken::Int32, "readInt32");
    return _decoder->readInt32();
}

int64_t StreamTokenBinaryDecoder::readInt64() {
    expectToken(StreamToken::Int64, "readInt64");
    return _decoder->readInt64();
}

float StreamTokenBinaryDecoder::readFloat() {
    expectToken(StreamToken::Float, "readFloat");
    return _decoder->readFloat();
}

double StreamTokenBinaryDecoder::readDouble() {
    expectToken(StreamToken::Double, "readDouble");
    return _decoder->readDouble();
}

BlobId StreamTokenBinaryDecoder::readBlobId() {
    expectToken(StreamToken::BlobId, "readBlobId");
    return _decoder->readBlobId();
}

CommitId StreamTokenBinaryDecoder::readCommitId() {
    expectToken(StreamToken::CommitId, "readCommitId");
    return _decoder->readCommitId();
}

UUId StreamTokenBinaryDecoder::readUUId() {
    expectToken(StreamToken::UUId, "readUUId");
    return _decoder->readUUId();
}

std::string StreamTokenBinaryDecoder::readString() {
    expectToken(StreamToken::String, "readString");
    return _decoder->readString();
}

Blob StreamTokenBinaryDecoder::readBlob() {
    expectToken(StreamToken::Blob, "readBlob");
    return _decoder->readBlob();
}

void StreamTokenBinaryDecoder::readUInt8s(uint8_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt8, count, "readUInt8s");
    _decoder->readUInt8s(values, count);
}

void StreamTokenBinaryDecoder::readUInt16s(uint16_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt16, count, "readUInt16s");
    _decoder->readUInt16s(values, count);
}

void StreamTokenBinaryDecoder::readUInt32s(uint32_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt32, count, "readUInt32s");
    _decoder->readUInt32s(values, count);
}

void StreamTokenBinaryDecoder::readUInt64s(uint64_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt64, count, "readUInt64s");
    _decoder->readUInt64s(values, count);
}

void StreamTokenBinaryDecoder::readInt8s(int8_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int8, count, "readInt8s");
    _decoder->readInt8s(values, count);
}

void StreamTokenBinaryDecoder::readInt16s(int16_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int16, count, "readInt16s");
    _decoder->readInt16s(values, count);
}

void StreamTokenBinaryDecoder::readInt32s(int32_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int32, count, "readInt32s");
    _decoder->readInt32s(values, count);
}

void StreamTokenBinaryDecoder::readInt64s(int64_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int64, count, "readInt64s");
    _decoder->readInt64s(values, count);
}

void StreamTokenBinaryDecoder::readFloats(float* values, uint64_t count) {
    expectArrayHeader(StreamToken::Float, count, "readFloats");
    _decoder->readFloats(values, count);
}

void StreamTokenBinaryDecoder::readDoubles(double* values, uint64_t count) {
    expectArrayHeader(StreamToken::Double, count, "readDoubles");
    _decoder->readDoubles(values, count);
}

uint64_t StreamTokenBinaryDecoder::read(uint8_t* buffer, uint64_t count) { return _decoder->read(buffer, count); }

const Blob& StreamTokenBinaryDecoder::blob() const { return _decoder->blob(); }

bool StreamTokenBinaryDecoder::hasMore() const { return _decoder->hasMore(); }

uint64_t StreamTokenBinaryDecoder::offset() const { return _decoder->offset(); }

void StreamTokenBinaryDecoder::setOffset(uint64_t offset) { _decoder->setOffset(offset); }

void StreamTokenBinaryDecoder::rewind() { _decoder->rewind(); }

} // namespace Korvid
