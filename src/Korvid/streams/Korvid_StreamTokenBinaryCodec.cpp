// The token-checked codec "StreamTokenBinary": its one instance and the coders, sizers and gatherers it makes.
#include "Korvid_StreamTokenBinaryCodec.h"

#include "Korvid_StreamTokenBinaryDecoder.h"
#include "Korvid_StreamTokenBinaryEncoder.h"
#include "Korvid_StreamGathererOf.h"
#include "Korvid_StreamTokenBinarySizer.h"

namespace Korvid {

// Created on first use under the compiler's thread-safe static guard and
// released by the exit handlers.
std::shared_ptr<StreamCodecInstancing> StreamTokenBinaryCodec::instance() {
    static const std::shared_ptr<StreamCodecInstancing> codec(new StreamTokenBinaryCodec());
    return codec;
}

std::string StreamTokenBinaryCodec::name() const { return CodecNames::streamTokenBinary; }

std::shared_ptr<StreamEncoding> StreamTokenBinaryCodec::createEncoder() const {
    return StreamTokenBinaryEncoder::make();
}

std::shared_ptr<StreamDecoding> StreamTokenBinaryCodec::createDecoder(const Blob& blob) const {
    return StreamTokenBinaryDecoder::make(blob);
}

std::shared_ptr<StreamSizing> StreamTokenBinaryCodec::createSizer() const {
    return StreamTokenBinarySizer::make();
}

std::shared_ptr<StreamGathering> StreamTokenBinaryCodec::createGatherer() const {
    return std::make_shared<StreamGathererOf<StreamTokenBinaryWriterOf>>(StreamGatherSink(),
                                                                         StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
