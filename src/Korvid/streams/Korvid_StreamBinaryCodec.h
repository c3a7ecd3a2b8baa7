/*
 * Declares a codec factory reached through one shared instance, whose create methods hand out the
 * encoders, decoders, sizers and gatherers.
 */
#pragma once

#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

// The portable binary codec, "StreamBinary": one stateless object per process.
class StreamBinaryCodec : public StreamCodecInstancing {
public:
    static std::shared_ptr<StreamCodecInstancing> instance();

    std::string name() const override;
    std::shared_ptr<StreamEncoding> createEncoder() const override;
    // The decoder reads the blob in place, so the blob must outlive it unchanged.
    std::shared_ptr<StreamDecoding> createDecoder(const Blob& blob) const override;
    std::shared_ptr<StreamSizing> createSizer() const override;
    std::shared_ptr<StreamGathering> createGatherer() const override;

private:
    StreamBinaryCodec() = default;
};

} // namespace Korvid
