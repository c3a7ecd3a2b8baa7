#pragma once

#include "Korvid_StreamBlobSink.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamRawWriterOf.h"

#include <memory>

namespace Korvid {

// Encoder of the raw layout: values as they lie in memory, arrays as one block.
class StreamRawEncoder : public StreamRawWriterOf<StreamBlobSink, StreamEncoding> {
public:
    StreamRawEncoder();

    static std::shared_ptr<StreamRawEncoder> make();

    Blob endEncoding() override;
    bool isEnded() const override;
    void reserve(uint64_t count) override;
};

} // namespace Korvid
