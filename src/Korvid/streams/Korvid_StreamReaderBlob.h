#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamRawReading.h"

#include <memory>

namespace Korvid {

// A byte source over a caller's Blob, read in place; the caller keeps the
// Blob alive and unchanged while the source is used.
class StreamReaderBlob : public StreamRawReading {
public:
    explicit StreamReaderBlob(const Blob& blob);

    static std::shared_ptr<StreamReaderBlob> make(const Blob& blob);

    uint64_t read(uint8_t* buffer, uint64_t count) override;
    uint64_t offset() const override { return _offset; }
    uint64_t size() const override { return _blob.size(); }

private:
    const Blob& _blob;
    uint64_t _offset = 0;
};

} // namespace Korvid
