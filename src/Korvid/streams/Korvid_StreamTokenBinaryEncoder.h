#pragma once

#include "Korvid_StreamBlobSink.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamTokenBinaryWriterOf.h"

#include <memory>

namespace Korvid {

// Writes a token before every value and frames arrays, into a Blob of its own.
class StreamTokenBinaryEncoder : public StreamTokenBinaryWriterOf<StreamBlobSink, StreamEncoding> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    explicit StreamTokenBinaryEncoder(bool swap);

    static std::shared_ptr<StreamTokenBinaryEncoder> make();

    Blob endEncoding() override;
    bool isEnded() const override;
    void reserve(uint64_t count) override;
};

} // namespace Korvid
