#include "Korvid_StreamTokenBinaryEncoder.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamErrors.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.StreamTokenBinaryEncoder";
} // namespace

StreamTokenBinaryEncoder::StreamTokenBinaryEncoder(std::shared_ptr<StreamBinaryEncoder> encoder)
    : _encoder(std::move(encoder)) {}

std::shared_ptr<StreamTokenBinaryEncoder> StreamTokenBinaryEncoder::make() {
    return std::make_shared<StreamTokenBinaryEncoder>(StreamBinaryEncoder::make());
}

std::string StreamTokenBinaryEncoder::codecName() const { return CodecNames::streamTokenBinary; }

// Checked here, before the token, so that an ended encoder names this
// class and the caller's method rather than the wrapped "writeUInt8".
void StreamTokenBinaryEncoder::checkOpen(const char* operation) const {
    if (_encoder->isEnded())
        throw StreamErrors::streamIsEnded(kComponent, operation);
}

void StreamTokenBinaryEncoder::writeToken(StreamToken token) { _encoder->writeUInt8(static_cast<uint8_t>(token)); }

void StreamTokenBinaryEncoder::writeArrayHeader(StreamToken element, uint64_t count, const char* operation) {
    checkOpen(operation);
    writeToken(StreamToken::Array);
    writeToken(element);
    writeUInt64(count);
}

void StreamTokenBinaryEncoder::writeBool(bool value) {
    checkOpen("writeBool");
    writeToken(StreamToken::Bool);
    _encoder->writeBool(value);
}

void StreamTokenBinaryEncoder::writeUInt8(uint8_t value) {
    checkOpen("writeUInt8");
    writeToken(StreamToken::UInt8);
    _encoder->writeUInt8(value);
}

void StreamTokenBinaryEncoder::writeUInt16(uint16_t value) {
    checkOpen("writeUInt16");
    writeToken(StreamToken::UInt16);
    _encoder->writeUInt16(value);
}

void StreamTokenBinaryEncoder::writeUInt32(uint32_t value) {
    checkOpen("writeUInt32");
    writeToken(StreamToken::UInt32);
    _encoder->writeUInt32(value);
}

void StreamTokenBinaryEncoder::writeUInt64(uint64_t value) {
    checkOpen("writeUInt64");
    writeToken(StreamToken::UInt64);
    _encoder->writeUInt64(value);
}

void StreamTokenBinaryEncoder::writeInt8(int8_t value) {
    checkOpen("writeInt8");
    writeToken(StreamToken::Int8);
    _encoder->writeInt8(value);
}

void StreamTokenBinaryEncoder::writeInt16(int16_t value) {
    checkOpen("writeInt16");
    writeToken(StreamToken::Int16);
    _encoder->writeInt16(value);
}

void StreamTokenBinaryEncoder::writeInt32(int32_t value) {
    checkOpen("writeInt32");
    writeToken(StreamToken::Int32);
    _encoder->writeInt32(value);
}

void StreamTokenBinaryEncoder::writeInt64(int64_t value) {
    checkOpen("writeInt64");
    writeToken(StreamToken::Int64);
    _encoder->writeInt64(value);
}

void StreamTokenBinaryEncoder::writeFloat(float value) {
    checkOpen("writeFloat");
    writeToken(StreamToken::Float);
    _encoder->writeFloat(value);
}

void StreamTokenBinaryEncoder::writeDouble(double value) {
    checkOpen("writeDouble");
    writeToken(StreamToken::Double);
    _encoder->writeDouble(value);
}

void StreamTokenBinaryEncoder::writeBlobId(const BlobId& value) {
    checkOpen("writeBlobId");
    writeToken(StreamToken::BlobId);
    _encoder->writeBlobId(value);
}

void StreamTokenBinaryEncoder::writeCommitId(const CommitId& value) {
    checkOpen("writeCommitId");
    writeToken(StreamToken::CommitId);
    _encoder->writeCommitId(value);
}

void StreamTokenBinaryEncoder::writeUUId(const UUId& value) {
    checkOpen("writeUUId");
    writeToken(StreamToken::UUId);
    _encoder->writeUUId(value);
}

void StreamTokenBinaryEncoder::writeString(const std::string& value) {
    checkOpen("writeString");
    writeToken(StreamToken::String);
    _encoder->writeString(value);
}

void StreamTokenBinaryEncoder::writeBlob(const Blob& value) {
    checkOpen("writeBlob");
    writeToken(StreamToken::Blob);
    _encoder->writeBlob(value);
}

void StreamTokenBinaryEncoder::writeUInt8s(const uint8_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt8, count, "writeUInt8s");
    _encoder->writeUInt8s(values, count);
}

void StreamTokenBinaryEncoder::writeUInt16s(const uint16_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt16, count, "writeUInt16s");
    _encoder->writeUInt16s(values, count);
}

void StreamTokenBinaryEncoder::writeUInt32s(const uint32_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt32, count, "writeUInt32s");
    _encoder->writeUInt32s(values, count);
}

void StreamTokenBinaryEncoder::writeUInt64s(const uint64_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt64, count, "writeUInt64s");
    _encoder->writeUInt64s(values, count);
}

void StreamTokenBinaryEncoder::writeInt8s(const int8_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int8, count, "writeInt8s");
    _encoder->writeInt8s(values, count);
}

void StreamTokenBinaryEncoder::writeInt16s(const int16_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int16, count, "writeInt16s");
    _encoder->writeInt16s(values, count);
}

void StreamTokenBinaryEncoder::writeInt32s(const int32_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int32, count, "writeInt32s");
    _encoder->writeInt32s(values, count);
}

void StreamTokenBinaryEncoder::writeInt64s(const int64_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int64, count, "writeInt64s");
    _encoder->writeInt64s(values, count);
}

void StreamTokenBinaryEncoder::writeFloats(const float* values, uint64_t count) {
    writeArrayHeader(StreamToken::Float, count, "writeFloats");
    _encoder->writeFloats(values, count);
}

void StreamTokenBinaryEncoder::writeDoubles(const double* values, uint64_t count) {
    writeArrayHeader(StreamToken::Double, count, "writeDoubles");
    _encoder->writeDoubles(values, count);
}

// No token: the block holds this codec's encodings, tokens included.
void StreamTokenBinaryEncoder::write(const uint8_t* bytes, uint64_t count) {
    checkOpen("write");
    _encoder->write(bytes, count);
}

// A second call is refused by the wrapped encoder, under its own component.
Blob StreamTokenBinaryEncoder::endEncoding() { return _encoder->endEncoding(); }

bool StreamTokenBinaryEncoder::isEnded() const { return _encoder->isEnded(); }

void StreamTokenBinaryEncoder::reserve(uint64_t count) { _encoder->reserve(count); }

} // namespace Korvid
