/*
 * Declares the reading side of the codecs as pure virtual calls, so code that reads a structure
 * need not know the layout beneath. StreamRawReaderOf implements it over a byte source. Calls
 * consume the stream in sequence, so a reader has to repeat the writer's calls in the same order
 * and with the same array counts.
 */
#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <string>

namespace Korvid {

// The typed read interface through which every encoded form is read back.
class StreamReading {
public:
    // Virtual so that deleting a reader through this interface also destroys the source the
    // implementation holds.
    virtual ~StreamReading() = default;

    virtual std::string codecName() const = 0;
    virtual bool readBool() = 0;
    virtual uint8_t readUInt8() = 0;
    virtual uint16_t readUInt16() = 0;
    virtual uint32_t readUInt32() = 0;
    virtual uint64_t readUInt64() = 0;
    virtual int8_t readInt8() = 0;
    virtual int16_t readInt16() = 0;
    virtual int32_t readInt32() = 0;
    virtual int64_t readInt64() = 0;
    virtual float readFloat() = 0;
    virtual double readDouble() = 0;
    virtual BlobId readBlobId() = 0;
    virtual CommitId readCommitId() = 0;
    virtual UUId readUUId() = 0;
    virtual std::string readString() = 0;
    virtual Blob readBlob() = 0;
    // In this and the array reads below, `count` is in elements, not bytes, and the caller owns
    // the memory, with room for all of them.
    virtual void readUInt8s(uint8_t* values, uint64_t count) = 0;
    virtual void readUInt16s(uint16_t* values, uint64_t count) = 0;
    virtual void readUInt32s(uint32_t* values, uint64_t count) = 0;
    virtual void readUInt64s(uint64_t* values, uint64_t count) = 0;
    virtual void readInt8s(int8_t* values, uint64_t count) = 0;
    virtual void readInt16s(int16_t* values, uint64_t count) = 0;
    virtual void readInt32s(int32_t* values, uint64_t count) = 0;
    virtual void readInt64s(int64_t* values, uint64_t count) = 0;
    virtual void readFloats(float* values, uint64_t count) = 0;
    virtual void readDoubles(double* values, uint64_t count) = 0;
    // Copies the next `count` bytes as they lie, with no prefix or token.
    virtual uint64_t read(uint8_t* buffer, uint64_t count) = 0;
    // In the raw reader this is the source's figure, in bytes rather than values.
    virtual uint64_t remaining() const = 0;
};

} // namespace Korvid
