#pragma once

#include "Korvid_StreamDecoderOf.h"
#include "Korvid_StreamRawReaderOf.h"

#include <memory>

namespace Korvid {

// Decoder of the raw layout over a caller's Blob, read in place. Its offset
// may be set anywhere, even past the end, where every read fails.
class StreamRawDecoder : public StreamDecoderOf<StreamRawReaderOf> {
public:
    explicit StreamRawDecoder(const Blob& blob);

    static std::shared_ptr<StreamRawDecoder> make(const Blob& blob);

    void setOffset(uint64_t offset) override;
};

} // namespace Korvid
