/*
 * Builds the errors for malformed commit id text, naming this component: a size other than 40, or
 * a non-hex character at index.
 */
#include "Korvid_CommitId.h"

#include "Korvid_CommitIdErrors.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.CommitId";
} // namespace

Error CommitId::sizeError(const std::string& text) { return CommitIdErrors::unexpectedSize(kComponent, text, 40); }

Error CommitId::digitError(const std::string& text, std::size_t index) {
    return CommitIdErrors::notAHexDigit(kComponent, text, index);
}

} // namespace Korvid
