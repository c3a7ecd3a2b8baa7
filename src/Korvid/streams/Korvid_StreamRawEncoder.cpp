// Encodes the raw layout into a Blob of its own: values as they lie in memory, arrays as one block.
#include "Korvid_StreamRawEncoder.h"

namespace Korvid {

namespace {
const std::string& componentInStreamRawEncoder() {
    static const std::string name = "Korvid.StreamRawEncoder";
    return name;
}
} // namespace

StreamRawEncoder::StreamRawEncoder() : StreamRawWriterOf(StreamBlobSink(componentInStreamRawEncoder())) {}

std::shared_ptr<StreamRawEncoder> StreamRawEncoder::make() { return std::make_shared<StreamRawEncoder>(); }

Blob StreamRawEncoder::endEncoding() { return sink().end(); }

bool StreamRawEncoder::isEnded() const { return sink().isEnded(); }

void StreamRawEncoder::reserve(uint64_t count) { sink().reserve(count); }

} // namespace Korvid
