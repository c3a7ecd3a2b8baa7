// Writes the token-binary layout into a Blob of its own: a token before every value, arrays framed.
#include "Korvid_StreamTokenBinaryEncoder.h"

#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_StreamErrors.h"

namespace Korvid {

namespace {
const std::string& componentInStreamTokenBinaryEncoder() {
    static const std::string name = "Korvid.StreamTokenBinaryEncoder";
    return name;
}
} // namespace

StreamTokenBinaryEncoder::StreamTokenBinaryEncoder(bool swap)
    : StreamTokenBinaryWriterOf(StreamBlobSink(componentInStreamTokenBinaryEncoder()), swap) {}

std::shared_ptr<StreamTokenBinaryEncoder> StreamTokenBinaryEncoder::make() {
    return std::make_shared<StreamTokenBinaryEncoder>(StreamBinaryByteOrder::hostSwaps);
}

// A second call is refused under the binary encoder's name, the layout
// beneath, as every other call is refused under this one's.
Blob StreamTokenBinaryEncoder::endEncoding() {
    if (sink().isEnded())
        throw StreamErrors::streamIsEnded(StreamBinaryEncoder::component(), "endEncoding");
    return sink().end();
}

bool StreamTokenBinaryEncoder::isEnded() const { return sink().isEnded(); }

void StreamTokenBinaryEncoder::reserve(uint64_t count) { sink().reserve(count); }

} // namespace Korvid
