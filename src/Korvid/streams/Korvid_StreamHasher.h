#pragma once

#include "Korvid_Hashing.h"
#include "Korvid_StreamWriting.h"

#include <memory>

namespace Korvid {

// A StreamWriting that keeps no bytes: it feeds the binary layout of every
// write straight into a Hashing, so a structure can be digested without
// encoding it first. It never resets its Hashing and never raises.
class StreamHasher : public StreamWriting {
public:
    // `swap` byte-reverses every multi-byte number and count before it is
    // fed, so that the bytes are little-endian on a big-endian host.
    StreamHasher(std::shared_ptr<Hashing> hashing, bool swap);

    // A hasher with the host's swap flag.
    static std::shared_ptr<StreamHasher> make(std::shared_ptr<Hashing> hashing);

    const std::shared_ptr<Hashing>& hashing() const { return _hashing; }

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
    template <class T>
    void feed(T value);
    template <class T>
    void feedEach(const T* values, uint64_t count);

    std::shared_ptr<Hashing> _hashing;
    bool _swap;
};

} // namespace Korvid
