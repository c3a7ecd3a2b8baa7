// The raisers of a malformed blob id text: a wrong size, or a character that is not a hex digit.
#include "Korvid_BlobIdErrors.h"

namespace Korvid::BlobIdErrors {

Error unexpectedSize(const std::string& component, const std::string& text, uint64_t expectedSize) {
    return Error::make(component, domain, Code::unexpectedSize,
                       "expected size " + std::to_string(expectedSize) + ", got " + std::to_string(text.size()) +
                           " for " + text + ".");
}

Error notAHexDigit(const std::string& component, const std::string& text, uint64_t index) {
    return Error::make(component, domain, Code::notAHexDigit,
                       "the character " + std::string(1, text[index]) + " at index " + std::to_string(index) +
                           " is not an hexa digit.");
}

} // namespace Korvid::BlobIdErrors
