#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamGathering.h"
#include "Korvid_StreamSizing.h"

#include <memory>
#include <string>

namespace Korvid {

// Registry names of the three stream codecs.
namespace CodecNames {
inline const std::string streamRaw = "StreamRaw";
inline const std::string streamBinary = "StreamBinary";
inline const std::string streamTokenBinary = "StreamTokenBinary";
} // namespace CodecNames

// A codec: creates the encoder, decoder, sizer and gatherer of one encoding.
class StreamCodecInstancing {
public:
    virtual ~StreamCodecInstancing() = default;

    virtual std::string name() const = 0;
    virtual std::shared_ptr<StreamEncoding> createEncoder() const = 0;
    virtual std::shared_ptr<StreamDecoding> createDecoder(const Blob& blob) const = 0;
    virtual std::shared_ptr<StreamSizing> createSizer() const = 0;
    // A writer of this encoding that yields parts, large blobs left in place.
    virtual std::shared_ptr<StreamGathering> createGatherer() const = 0;
};

} // namespace Korvid
