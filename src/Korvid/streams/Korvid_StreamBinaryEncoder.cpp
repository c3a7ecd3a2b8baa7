// Encodes into a Blob of its own in the portable little-endian layout.
#include "Korvid_StreamBinaryEncoder.h"

namespace Korvid {

StreamBinaryEncoder::StreamBinaryEncoder(bool swap) : StreamBinaryWriterOf(StreamBlobSink(component()), swap) {}

std::shared_ptr<StreamBinaryEncoder> StreamBinaryEncoder::make() {
    return std::make_shared<StreamBinaryEncoder>(StreamBinaryByteOrder::hostSwaps);
}

const std::string& StreamBinaryEncoder::component() {
    static const std::string name = "Korvid.StreamBinaryEncoder";
    return name;
}

Blob StreamBinaryEncoder::endEncoding() { return sink().end(); }

bool StreamBinaryEncoder::isEnded() const { return sink().isEnded(); }

void StreamBinaryEncoder::reserve(uint64_t count) { sink().reserve(count); }

} // namespace Korvid
