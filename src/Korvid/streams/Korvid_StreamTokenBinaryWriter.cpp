#include "Korvid_StreamTokenBinaryWriter.h"

#include "Korvid_StreamCodecInstancing.h"

namespace Korvid {

StreamTokenBinaryWriter::StreamTokenBinaryWriter(std::shared_ptr<StreamBinaryWriter> writer)
    : _writer(std::move(writer)) {}

std::shared_ptr<StreamTokenBinaryWriter> StreamTokenBinaryWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamTokenBinaryWriter>(StreamBinaryWriter::make(std::move(sink)));
}

std::string StreamTokenBinaryWriter::codecName() const { return CodecNames::streamTokenBinary; }

void StreamTokenBinaryWriter::writeToken(StreamToken token) { _writer->writeUInt8(static_cast<uint8_t>(token)); }

void StreamTokenBinaryWriter::writeArrayHeader(StreamToken element, uint64_t count) {
    writeToken(StreamToken::Array);
    writeToken(element);
    writeToken(StreamToken::UInt64);
    _writer->writeUInt64(count);
}

void StreamTokenBinaryWriter::writeBool(bool value) {
    writeToken(StreamToken::Bool);
    _writer->writeBool(value);
}

void StreamTokenBinaryWriter::writeUInt8(uint8_t value) {
    writeToken(StreamToken::UInt8);
    _writer->writeUInt8(value);
}

void StreamTokenBinaryWriter::writeUInt16(uint16_t value) {
    writeToken(StreamToken::UInt16);
    _writer->writeUInt16(value);
}

void StreamTokenBinaryWriter::writeUInt32(uint32_t value) {
    writeToken(StreamToken::UInt32);
    _writer->writeUInt32(value);
}

void StreamTokenBinaryWriter::writeUInt64(uint64_t value) {
    writeToken(StreamToken::UInt64);
    _writer->writeUInt64(value);
}

void StreamTokenBinaryWriter::writeInt8(int8_t value) {
    writeToken(StreamToken::Int8);
    _writer->writeInt8(value);
}

void StreamTokenBinaryWriter::writeInt16(int16_t value) {
    writeToken(StreamToken::Int16);
    _writer->writeInt16(value);
}

void StreamTokenBinaryWriter::writeInt32(int32_t value) {
    writeToken(StreamToken::Int32);
    _writer->writeInt32(value);
}

void StreamTokenBinaryWriter::writeInt64(int64_t value) {
    writeToken(StreamToken::Int64);
    _writer->writeInt64(value);
}

void StreamTokenBinaryWriter::writeFloat(float value) {
    writeToken(StreamToken::Float);
    _writer->writeFloat(value);
}

void StreamTokenBinaryWriter::writeDouble(double value) {
    writeToken(StreamToken::Double);
    _writer->writeDouble(value);
}

void StreamTokenBinaryWriter::writeBlobId(const BlobId& value) {
    writeToken(StreamToken::BlobId);
    _writer->writeBlobId(value);
}

void StreamTokenBinaryWriter::writeCommitId(const CommitId& value) {
    writeToken(StreamToken::CommitId);
    _writer->writeCommitId(value);
}

void StreamTokenBinaryWriter::writeUUId(const UUId& value) {
    writeToken(StreamToken::UUId);
    _writer->writeUUId(value);
}

void StreamTokenBinaryWriter::writeString(const std::string& value) {
    writeToken(StreamToken::String);
    _writer->writeString(value);
}

void StreamTokenBinaryWriter::writeBlob(const Blob& value) {
    writeToken(StreamToken::Blob);
    _writer->writeBlob(value);
}

void StreamTokenBinaryWriter::writeUInt8s(const uint8_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt8, count);
    _writer->writeUInt8s(values, count);
}

void StreamTokenBinaryWriter::writeUInt16s(const uint16_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt16, count);
    _writer->writeUInt16s(values, count);
}

void StreamTokenBinaryWriter::writeUInt32s(const uint32_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt32, count);
    _writer->writeUInt32s(values, count);
}

void StreamTokenBinaryWriter::writeUInt64s(const uint64_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::UInt64, count);
    _writer->writeUInt64s(values, count);
}

void StreamTokenBinaryWriter::writeInt8s(const int8_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int8, count);
    _writer->writeInt8s(values, count);
}

void StreamTokenBinaryWriter::writeInt16s(const int16_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int16, count);
    _writer->writeInt16s(values, count);
}

void StreamTokenBinaryWriter::writeInt32s(const int32_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int32, count);
    _writer->writeInt32s(values, count);
}

void StreamTokenBinaryWriter::writeInt64s(const int64_t* values, uint64_t count) {
    writeArrayHeader(StreamToken::Int64, count);
    _writer->writeInt64s(values, count);
}

void StreamTokenBinaryWriter::writeFloats(const float* values, uint64_t count) {
    writeArrayHeader(StreamToken::Float, count);
    _writer->writeFloats(values, count);
}

void StreamTokenBinaryWriter::writeDoubles(const double* values, uint64_t count) {
    writeArrayHeader(StreamToken::Double, count);
    _writer->writeDoubles(values, count);
}

// No token: the block holds this codec's encodings, tokens included.
void StreamTokenBinaryWriter::write(const uint8_t* bytes, uint64_t count) { _writer->write(bytes, count); }

} // namespace Korvid
