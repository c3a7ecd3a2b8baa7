#pragma once

#include "Korvid_StreamBinaryReader.h"
#include "Korvid_StreamToken.h"

#include <memory>

namespace Korvid {

// Reads the token-binary layout from a byte source: every read checks its
// token first. Position state lives in the source.
class StreamTokenBinaryReader : public StreamReading {
public:
    explicit StreamTokenBinaryReader(std::shared_ptr<StreamBinaryReader> reader);

    static std::shared_ptr<StreamTokenBinaryReader> make(std::shared_ptr<StreamRawReading> source);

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
    // Raw bytes, tokens included; nothing is checked.
    uint64_t read(uint8_t* buffer, uint64_t count) override;
    uint64_t remaining() const override;

private:
    void checkToken(uint8_t token, const char* operation) const;
    uint8_t readToken(const char* operation);
    void expectToken(StreamToken expected, const char* operation);
    // Token 16, the element token and the stored count, which must equal `count`.
    void expectArrayHeader(StreamToken element, uint64_t count, const char* operation);

    std::shared_ptr<StreamBinaryReader> _reader;
};

} // namespace Korvid
