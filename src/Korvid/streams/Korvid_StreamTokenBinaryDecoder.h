#pragma once

#include "Korvid_StreamDecoderOf.h"
#include "Korvid_StreamTokenBinaryReaderOf.h"

#include <memory>

namespace Korvid {

// Reads the token-binary layout from a caller's Blob: every read checks its
// token first. A shortfall in a value raises as the binary decoder's.
class StreamTokenBinaryDecoder : public StreamDecoderOf<StreamTokenBinaryReaderOf> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamTokenBinaryDecoder(const Blob& blob, bool swap);

    static std::shared_ptr<StreamTokenBinaryDecoder> make(const Blob& blob);
    // The name its token errors carry.
    static const std::string& component();
};

} // namespace Korvid
