#pragma once

#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamReading.h"

#include <memory>

namespace Korvid {

// Reads the portable little-endian layout from a byte source. It raises no
// error of its own: a source that runs out raises its own.
class StreamBinaryReader : public StreamReading {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap);

    static std::shared_ptr<StreamBinaryReader> make(std::shared_ptr<StreamRawReading> source);

    std::string codecName() const override;
    bool readBool() override;
    uint8_t readUInt8() override;
    uint16_t readUInt16() override;
    uint32_t readUInt32() override;
    uint64_t readUInt64() override;
    int8_t readInt8() override;
    int16_t readInt16() override;
    int32_t readInt32() override;
    int64_t readInt64() override;
    float readFloat() override;
    double readDouble() override;
    BlobId readBlobId() override;
    CommitId readCommitId() override;
    UUId readUUId() override;
    std::string readString() override;
    Blob readBlob() override;
    void readUInt8s(uint8_t* values, uint64_t count) override;
    void readUInt16s(uint16_t* values, uint64_t count) override;
    void readUInt32s(uint32_t* values, uint64_t count) override;
    void readUInt64s(uint64_t* values, uint64_t count) override;
    void readInt8s(int8_t* values, uint64_t count) override;
    void readInt16s(int16_t* values, uint64_t count) override;
    void readInt32s(int32_t* values, uint64_t count) override;
    void readInt64s(int64_t* values, uint64_t count) override;
    void readFloats(float* values, uint64_t count) override;
    void readDoubles(double* values, uint64_t count) override;
    uint64_t read(uint8_t* buffer, uint64_t count) override;
    uint64_t remaining() const override;

private:
    template <class T>
    T readValue();
    template <class T>
    void readEach(T* values, uint64_t count);
    template <class Bytes>
    Bytes readCounted();

    std::shared_ptr<StreamRawReading> _source;
    bool _swap;
};

} // namespace Korvid
