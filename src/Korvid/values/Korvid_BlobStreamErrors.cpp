// The raisers of a blob stream: closed, not closed, or closed with bytes still missing.
#include "Korvid_BlobStreamErrors.h"

namespace Korvid::BlobStreamErrors {

Error streamClosed(const std::string& component) {
    return Error::make(component, domain, Code::streamClosed, "the blob stream is closed.");
}

Error streamNotClosed(const std::string& component) {
    return Error::make(component, domain, Code::streamNotClosed, "the blob stream is not closed.");
}

Error missingBytes(const std::string& component, uint64_t remaining, uint64_t size) {
    return Error::make(component, domain, Code::missingBytes,
                       "missing " + std::to_string(remaining) + " bytes to close the stream for the expected size of " +
                           std::to_string(size) + " bytes.");
}

} // namespace Korvid::BlobStreamErrors
