// Decodes the raw layout from a caller's Blob, read in place from an offset that may be set anywhere.
#include "Korvid_StreamRawDecoder.h"

namespace Korvid {

namespace {
const std::string& componentInStreamRawDecoder() {
    static const std::string name = "Korvid.StreamRawDecoder";
    return name;
}
} // namespace

StreamRawDecoder::StreamRawDecoder(const Blob& blob) : StreamDecoderOf(StreamBlobSource(blob, componentInStreamRawDecoder())) {}

std::shared_ptr<StreamRawDecoder> StreamRawDecoder::make(const Blob& blob) {
    return std::make_shared<StreamRawDecoder>(blob);
}

void StreamRawDecoder::setOffset(uint64_t offset) { source().place(offset); }

} // namespace Korvid
