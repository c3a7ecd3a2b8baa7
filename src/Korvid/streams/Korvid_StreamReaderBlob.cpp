/*
 * Serves exact reads from a Blob held by reference, copying each request out and advancing an
 * offset.
 */
#include "Korvid_StreamReaderBlob.h"

#include "Korvid_StreamErrors.h"

#include <cstring>

namespace Korvid {

namespace {
const std::string kStreamReaderBlobComponent = "Korvid.StreamReaderBlob";
}

StreamReaderBlob::StreamReaderBlob(const Blob& blob) : _blob(blob) {}

std::shared_ptr<StreamReaderBlob> StreamReaderBlob::make(const Blob& blob) {
    return std::make_shared<StreamReaderBlob>(blob);
}

uint64_t StreamReaderBlob::read(uint8_t* buffer, uint64_t count) {
    // The offset never passes the size, so the subtraction cannot wrap.
    if (count > _blob.size() - _offset)
        throw StreamErrors::prematureEnd(kStreamReaderBlobComponent, "read");
    // memcpy requires valid pointers even for zero bytes, and an empty read may come with a null
    // buffer.
    if (count > 0)
        std::memcpy(buffer, _blob.data() + _offset, count);
    // Reached only once the check has passed, so a refused read leaves the offset where it was.
    _offset += count;
    return count;
}

} // namespace Korvid
