/*
 * Builds the errors for malformed blob id text; the expected 40 characters are SHA-1's 20 bytes at
 * two hex digits each.
 */
#include "Korvid_BlobId.h"

#include "Korvid_BlobIdErrors.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.BlobId";
} // namespace

Error BlobId::sizeError(const std::string& text) { return BlobIdErrors::unexpectedSize(kComponent, text, 40); }

Error BlobId::digitError(const std::string& text, std::size_t index) {
    return BlobIdErrors::notAHexDigit(kComponent, text, index);
}

} // namespace Korvid
