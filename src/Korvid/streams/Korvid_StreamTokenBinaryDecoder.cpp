// Reads the token-binary layout from a caller's Blob, checking each value's token first.
#include "Korvid_StreamTokenBinaryDecoder.h"

#include "Korvid_StreamBinaryDecoder.h"

namespace Korvid {

StreamTokenBinaryDecoder::StreamTokenBinaryDecoder(const Blob& blob, bool swap)
    : StreamDecoderOf(StreamBlobSource(blob, StreamBinaryDecoder::component()), swap, component()) {}

const std::string& StreamTokenBinaryDecoder::component() {
    static const std::string name = "Korvid.StreamTokenBinaryDecoder";
    return name;
}

std::shared_ptr<StreamTokenBinaryDecoder> StreamTokenBinaryDecoder::make(const Blob& blob) {
    return std::make_shared<StreamTokenBinaryDecoder>(blob, StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
