// Decodes the portable little-endian layout from a caller's Blob, read in place.
#include "Korvid_StreamBinaryDecoder.h"

namespace Korvid {

StreamBinaryDecoder::StreamBinaryDecoder(const Blob& blob, bool swap)
    : StreamDecoderOf(StreamBlobSource(blob, component()), swap) {}

std::shared_ptr<StreamBinaryDecoder> StreamBinaryDecoder::make(const Blob& blob) {
    return std::make_shared<StreamBinaryDecoder>(blob, StreamBinaryByteOrder::hostSwaps);
}

const std::string& StreamBinaryDecoder::component() {
    static const std::string name = "Korvid.StreamBinaryDecoder";
    return name;
}

} // namespace Korvid
