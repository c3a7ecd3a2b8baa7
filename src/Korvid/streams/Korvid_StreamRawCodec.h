#pragma once

#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

// The machine-order codec "StreamRaw": fastest, readable only on a host of
// the same byte order.
class StreamRawCodec : public StreamCodecInstancing {
public:
    StreamRawCodec() = default;

    // The one codec object of the process.
    static std::shared_ptr<StreamCodecInstancing> instance();

    std::string name() const override;
    std::shared_ptr<StreamEncoding> createEncoder() const override;
    std::shared_ptr<StreamDecoding> createDecoder(const Blob& blob) const override;
    std::shared_ptr<StreamSizing> createSizer() const override;
    std::shared_ptr<StreamGathering> createGatherer() const override;
};

} // namespace Korvid
