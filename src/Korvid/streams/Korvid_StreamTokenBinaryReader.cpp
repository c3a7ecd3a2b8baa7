#include "Korvid_StreamTokenBinaryReader.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamTokenBinaryReader";
const std::string kSourceFile = "Korvid_StreamTokenBinaryReader";
} // namespace

StreamTokenBinaryReader::StreamTokenBinaryReader(std::shared_ptr<StreamBinaryReader> reader)
    : _reader(std::move(reader)) {}

std::shared_ptr<StreamTokenBinaryReader> StreamTokenBinaryReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamTokenBinaryReader>(StreamBinaryReader::make(std::move(source)));
}

std::string StreamTokenBinaryReader::codecName() const { return CodecNames::streamTokenBinary; }

void StreamTokenBinaryReader::checkToken(uint8_t token, const char* operation) const {
    if (token > static_cast<uint8_t>(StreamToken::Array))
        throw StreamErrors::unknownToken(kComponent, token, operation);
}

// Whatever the source raises for a missing token is reported under the
// caller's method instead. The token stays consumed whatever follows.
uint8_t StreamTokenBinaryReader::readToken(const char* operation) {
    uint8_t token;
    try {
        token = _reader->readUInt8();
    } catch (const std::exception&) {
        throw StreamErrors::prematureEnd(kComponent, operation);
    }
    checkToken(token, operation);
    return token;
}

void StreamTokenBinaryReader::expectToken(StreamToken expected, const char* operation) {
    uint8_t found = readToken(operation);
    if (found != static_cast<uint8_t>(expected))
        throw StreamErrors::unexpectedToken(kComponent, StringHelper::streamTokenName(found), StringHelper::streamTokenName(static_cast<uint8_t>(expected)),
                                            operation);
}

void StreamTokenBinaryReader::expectArrayHeader(StreamToken element, uint64_t count, const char* operation) {
    expectToken(StreamToken::Array, operation);
    expectToken(element, operation);
    uint64_t size = readUInt64();
    if (count != size)
        throw GeneralErrors::failedAssertion(kComponent, "count == size", kSourceFile, __LINE__);
}

bool StreamTokenBinaryReader::readBool() {
    expectToken(StreamToken::Bool, "readBool");
    return _reader->readBool();
}

uint8_t StreamTokenBinaryReader::readUInt8() {
    expectToken(StreamToken::UInt8, "readUInt8");
    return _reader->readUInt8();
}

uint16_t StreamTokenBinaryReader::readUInt16() {
    expectToken(StreamToken::UInt16, "readUInt16");
    return _reader->readUInt16();
}

uint32_t StreamTokenBinaryReader::readUInt32() {
    expectToken(StreamToken::UInt32, "readUInt32");
    return _reader->readUInt32();
}

uint64_t StreamTokenBinaryReader::readUInt64() {
    expectToken(StreamToken::UInt64, "readUInt64");
    return _reader->readUInt64();
}

int8_t StreamTokenBinaryReader::readInt8() {
    expectToken(StreamToken::Int8, "readInt8");
    return _reader->readInt8();
}

int16_t StreamTokenBinaryReader::readInt16() {
    expectToken(StreamToken::Int16, "readInt16");
    return _reader->readInt16();
}

int32_t StreamTokenBinaryReader::readInt32() {
    expectToken(StreamToken::Int32, "readInt32");
    return _reader->readInt32();
}

int64_t StreamTokenBinaryReader::readInt64() {
    expectToken(StreamToken::Int64, "readInt64");
    return _reader->readInt64();
}

float StreamTokenBinaryReader::readFloat() {
    expectToken(StreamToken::Float, "readFloat");
    return _reader->readFloat();
}

double StreamTokenBinaryReader::readDouble() {
    expectToken(StreamToken::Double, "readDouble");
    return _reader->readDouble();
}

BlobId StreamTokenBinaryReader::readBlobId() {
    expectToken(StreamToken::BlobId, "readBlobId");
    return _reader->readBlobId();
}

CommitId StreamTokenBinaryReader::readCommitId() {
    expectToken(StreamToken::CommitId, "readCommitId");
    return _reader->readCommitId();
}

UUId StreamTokenBinaryReader::readUUId() {
    expectToken(StreamToken::UUId, "readUUId");
    return _reader->readUUId();
}

std::string StreamTokenBinaryReader::readString() {
    expectToken(StreamToken::String, "readString");
    return _reader->readString();
}

Blob StreamTokenBinaryReader::readBlob() {
    expectToken(StreamToken::Blob, "readBlob");
    return _reader->readBlob();
}

void StreamTokenBinaryReader::readUInt8s(uint8_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt8, count, "readUInt8s");
    _reader->readUInt8s(values, count);
}

void StreamTokenBinaryReader::readUInt16s(uint16_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt16, count, "readUInt16s");
    _reader->readUInt16s(values, count);
}

void StreamTokenBinaryReader::readUInt32s(uint32_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt32, count, "readUInt32s");
    _reader->readUInt32s(values, count);
}

void StreamTokenBinaryReader::readUInt64s(uint64_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::UInt64, count, "readUInt64s");
    _reader->readUInt64s(values, count);
}

void StreamTokenBinaryReader::readInt8s(int8_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int8, count, "readInt8s");
    _reader->readInt8s(values, count);
}

void StreamTokenBinaryReader::readInt16s(int16_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int16, count, "readInt16s");
    _reader->readInt16s(values, count);
}

void StreamTokenBinaryReader::readInt32s(int32_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int32, count, "readInt32s");
    _reader->readInt32s(values, count);
}

void StreamTokenBinaryReader::readInt64s(int64_t* values, uint64_t count) {
    expectArrayHeader(StreamToken::Int64, count, "readInt64s");
    _reader->readInt64s(values, count);
}

void StreamTokenBinaryReader::readFloats(float* values, uint64_t count) {
    expectArrayHeader(StreamToken::Float, count, "readFloats");
    _reader->readFloats(values, count);
}

void StreamTokenBinaryReader::readDoubles(double* values, uint64_t count) {
    expectArrayHeader(StreamToken::Double, count, "readDoubles");
    _reader->readDoubles(values, count);
}

uint64_t StreamTokenBinaryReader::read(uint8_t* buffer, uint64_t count) { return _reader->read(buffer, count); }

uint64_t StreamTokenBinaryReader::remaining() const { return _reader->remaining(); }

} // namespace Korvid
