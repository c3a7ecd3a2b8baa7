/*
 * Makes a commit id as the SHA-1 of the given bytes alone, with no prefix, so equal bytes always
 * give equal ids. The two error makers report id texts that are not 40 characters long or hold a
 * non-hex character.
 */
#include "Korvid_CommitId.h"

#include "Korvid_CommitIdErrors.h"
#include "Korvid_DigestSHA1.h"

namespace Korvid {

namespace {
const std::string kCommitIdComponent = "Korvid.CommitId";
} // namespace

CommitId::CommitId(const Blob& data) : ContentId<CommitId>(digestOf(data)) {}

CommitId::Bytes CommitId::digestOf(const Blob& data) {
    DigestSHA1 sha1;
    sha1.update(data.data(), data.size());
    Bytes bytes{};
    sha1.digest(bytes.data());
    return bytes;
}

Error CommitId::sizeError(const std::string& text) { return CommitIdErrors::unexpectedSize(kCommitIdComponent, text, 40); }

Error CommitId::digitError(const std::string& text, std::size_t index) {
    return CommitIdErrors::notAHexDigit(kCommitIdComponent, text, index);
}

} // namespace Korvid
