/*
 * Collects raw bytes in memory by appending each block in call order.
 */
#include "Korvid_StreamWriterBlob.h"

namespace Korvid {

std::shared_ptr<StreamWriterBlob> StreamWriterBlob::make() { return std::make_shared<StreamWriterBlob>(); }

void StreamWriterBlob::write(const uint8_t* buffer, uint64_t count) {
    // An empty write never touches `buffer`.
    if (count > 0)
        _blob.insert(_blob.end(), buffer, buffer + count);
}

} // namespace Korvid
