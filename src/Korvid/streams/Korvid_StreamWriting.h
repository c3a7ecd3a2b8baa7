#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <string>

namespace Korvid {

// The typed write interface through which every encoded form is produced.
class StreamWriting {
public:
    virtual ~StreamWriting() = default;

    virtual std::string codecName() const = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeUInt8(uint8_t value) = 0;
    virtual void writeUInt16(uint16_t value) = 0;
    virtual void writeUInt32(uint32_t value) = 0;
    virtual void writeUInt64(uint64_t value) = 0;
    virtual void writeInt8(int8_t value) = 0;
    virtual void writeInt16(int16_t value) = 0;
    virtual void writeInt32(int32_t value) = 0;
    virtual void writeInt64(int64_t value) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBlobId(const BlobId& value) = 0;
    virtual void writeCommitId(const CommitId& value) = 0;
    virtual void writeUUId(const UUId& value) = 0;
    virtual void writeString(const std::string& value) = 0;
    virtual void writeBlob(const Blob& value) = 0;
    virtual void writeUInt8s(const uint8_t* values, uint64_t count) = 0;
    virtual void writeUInt16s(const uint16_t* values, uint64_t count) = 0;
    virtual void writeUInt32s(const uint32_t* values, uint64_t count) = 0;
    virtual void writeUInt64s(const uint64_t* values, uint64_t count) = 0;
    virtual void writeInt8s(const int8_t* values, uint64_t count) = 0;
    virtual void writeInt16s(const int16_t* values, uint64_t count) = 0;
    virtual void writeInt32s(const int32_t* values, uint64_t count) = 0;
    virtual void writeInt64s(const int64_t* values, uint64_t count) = 0;
    virtual void writeFloats(const float* values, uint64_t count) = 0;
    virtual void writeDoubles(const double* values, uint64_t count) = 0;
    // Appends `count` bytes as they lie, with no length prefix and no token:
    // how a caller puts back a block it encoded before in this stream's
    // codec (the packed elements of a vector), the bytes `read` takes back.
    virtual void write(const uint8_t* bytes, uint64_t count) = 0;
};

} // namespace Korvid
