#pragma once

#include "Korvid_StreamBinaryWriterOf.h"
#include "Korvid_StreamBlobSink.h"
#include "Korvid_StreamEncoding.h"

#include <memory>

namespace Korvid {

// Encodes into a Blob of its own in the portable little-endian layout.
class StreamBinaryEncoder : public StreamBinaryWriterOf<StreamBlobSink, StreamEncoding> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    explicit StreamBinaryEncoder(bool swap);

    static std::shared_ptr<StreamBinaryEncoder> make();
    // The name its errors carry.
    static const std::string& component();

    Blob endEncoding() override;
    bool isEnded() const override;
    void reserve(uint64_t count) override;
};

} // namespace Korvid
