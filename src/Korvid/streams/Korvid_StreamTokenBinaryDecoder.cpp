// Reads the token-binary layout from a caller's Blob, checking each value's token first.
#include "Korvid_StreamTokenBinaryDecoder.h"

#include "Korvid_StreamBinaryDecoder.h"

namespace Korvid {

namespace {
const std::string& componentInStreamTokenBinaryDecoder() {
    static const std::string name = "Korvid.StreamTokenBinaryDecoder";
    return name;
}
} // namespace

StreamTokenBinaryDecoder::StreamTokenBinaryDecoder(const Blob& blob, bool swap)
    : StreamDecoderOf(StreamBlobSource(blob, StreamBinaryDecoder::component()), swap, componentInStreamTokenBinaryDecoder()) {}

std::shared_ptr<StreamTokenBinaryDecoder> StreamTokenBinaryDecoder::make(const Blob& blob) {
    return std::make_shared<StreamTokenBinaryDecoder>(blob, StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
