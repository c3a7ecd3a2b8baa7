#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamRawWriting.h"

#include <memory>

namespace Korvid {

// A byte sink into a growing Blob of its own; it never refuses.
class StreamWriterBlob : public StreamRawWriting {
public:
    StreamWriterBlob() = default;

    static std::shared_ptr<StreamWriterBlob> make();

    void write(const uint8_t* buffer, uint64_t count) override;
    uint64_t offset() const override { return _blob.size(); }

    // Return the blob written so far.
    const Blob& blob() const { return _blob; }

private:
    Blob _blob;
};

} // namespace Korvid
