#pragma once

#include "Korvid_StreamBinaryReaderOf.h"
#include "Korvid_StreamDecoderOf.h"

#include <memory>

namespace Korvid {

// Decodes the portable little-endian layout from a caller's Blob, in place.
// The caller keeps the Blob alive and unchanged while the decoder is used.
class StreamBinaryDecoder : public StreamDecoderOf<StreamBinaryReaderOf> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamBinaryDecoder(const Blob& blob, bool swap);

    static std::shared_ptr<StreamBinaryDecoder> make(const Blob& blob);
    // The name its errors carry.
    static const std::string& component();
};

} // namespace Korvid
