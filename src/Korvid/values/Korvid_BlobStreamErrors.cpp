#include "Korvid_BlobStreamErrors.h"

namespace Korvid::BlobStreamErrors {

Error streamClosed(const std::string& component) {
    return Error::make(component, domain, 0, "the blob stream is closed.");
}

Error streamNotClosed(const std::string& component) {
    return Error::make(component, domain, 1, "the blob stream is not closed.");
}

Error missingBytes(const std::string& component, uint64_t remaining, uint64_t size) {
    return Error::make(component, domain, 2,
                       "missing " + std::to_string(remaining) + " bytes to close the stream for the expected size of " +
                           std::to_string(size) + " bytes.");
}

} // namespace Korvid::BlobStreamErrors
