/*
 * Feeds a blob's layout, as a 16-byte prefix, and then its bytes to SHA-1 to make the content id,
 * and supplies the errors for malformed id texts. Because the prefix is hashed too, the same bytes
 * under "float-3" and "uchar-1" get different ids.
 */
#include "Korvid_BlobId.h"

#include "Korvid_BlobIdErrors.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_DigestSHA1.h"

namespace Korvid {

namespace {
const std::string kBlobIdComponent = "Korvid.BlobId";

void putLittleEndian(uint8_t* out, uint64_t value) {
    // Shifts give the same bytes on any host: 258 becomes 2, 1 and six zeros.
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

BlobId::BlobId(const BlobLayout& layout, const Blob& blob) : ContentId<BlobId>(digestOf(layout, blob)) {}

BlobId::Bytes BlobId::digestOf(const BlobLayout& layout, const Blob& blob) {
    uint8_t prefix[16];
    putLittleEndian(prefix, static_cast<uint64_t>(static_cast<int64_t>(layout.dataType)));
    putLittleEndian(prefix + 8, static_cast<uint64_t>(layout.components));
    DigestSHA1 sha1;
    sha1.update(prefix, sizeof prefix);
    sha1.update(blob.data(), blob.size());
    Bytes bytes{};
    sha1.digest(bytes.data());
    return bytes;
}

Error BlobId::sizeError(const std::string& text) { return BlobIdErrors::unexpectedSize(kBlobIdComponent, text, 40); }

Error BlobId::digitError(const std::string& text, std::size_t index) {
    return BlobIdErrors::notAHexDigit(kBlobIdComponent, text, index);
}

} // namespace Korvid
