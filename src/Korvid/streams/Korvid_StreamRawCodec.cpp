// The machine-order codec "StreamRaw": its one instance and the coders, sizers and gatherers it makes.
#include "Korvid_StreamRawCodec.h"

#include "Korvid_StreamRawDecoder.h"
#include "Korvid_StreamRawEncoder.h"
#include "Korvid_StreamGathererOf.h"
#include "Korvid_StreamRawSizer.h"

namespace Korvid {

std::shared_ptr<StreamCodecInstancing> StreamRawCodec::instance() {
    // Built on the first call; the language makes this initialisation thread-safe, so concurrent
    // first callers still get the same object.
    static const std::shared_ptr<StreamCodecInstancing> codec = std::make_shared<StreamRawCodec>();
    return codec;
}

std::string StreamRawCodec::name() const { return CodecNames::streamRaw; }

std::shared_ptr<StreamEncoding> StreamRawCodec::createEncoder() const { return StreamRawEncoder::make(); }

// The Blob comes by reference and is read in place, so keep it alive and unchanged until decoding
// is done.
std::shared_ptr<StreamDecoding> StreamRawCodec::createDecoder(const Blob& blob) const {
    return StreamRawDecoder::make(blob);
}

std::shared_ptr<StreamSizing> StreamRawCodec::createSizer() const { return StreamRawSizer::make(); }

std::shared_ptr<StreamGathering> StreamRawCodec::createGatherer() const {
    // The writer template itself is the argument, not an instance of it, so gathered output
    // follows the same StreamRawWriterOf code that the encoder derives from.
    return std::make_shared<StreamGathererOf<StreamRawWriterOf>>(StreamGatherSink());
}

} // namespace Korvid
