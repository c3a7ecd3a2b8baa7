// The portable binary codec "StreamBinary": its one instance and the coders, sizers and gatherers it makes.
#include "Korvid_StreamBinaryCodec.h"

#include "Korvid_StreamBinaryDecoder.h"
#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_StreamBinarySizer.h"
#include "Korvid_StreamGathererOf.h"

namespace Korvid {

// Created on first use under the compiler's thread-safe static guard and
// released by the exit handlers.
std::shared_ptr<StreamCodecInstancing> StreamBinaryCodec::instance() {
    static const std::shared_ptr<StreamCodecInstancing> codec(new StreamBinaryCodec());
    return codec;
}

std::string StreamBinaryCodec::name() const { return CodecNames::streamBinary; }

std::shared_ptr<StreamEncoding> StreamBinaryCodec::createEncoder() const { return StreamBinaryEncoder::make(); }

std::shared_ptr<StreamDecoding> StreamBinaryCodec::createDecoder(const Blob& blob) const {
    return StreamBinaryDecoder::make(blob);
}

std::shared_ptr<StreamSizing> StreamBinaryCodec::createSizer() const { return StreamBinarySizer::make(); }

std::shared_ptr<StreamGathering> StreamBinaryCodec::createGatherer() const {
    return std::make_shared<StreamGathererOf<StreamBinaryWriterOf>>(StreamGatherSink(), StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
