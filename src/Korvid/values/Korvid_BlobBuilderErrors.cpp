// The raisers of a blob builder: bytes already handed over to a blob, a byte count that does not match.
#include "Korvid_BlobBuilderErrors.h"

namespace Korvid::BlobBuilderErrors {

Error bytesHandedOver(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::bytesHandedOver,
                       "the builder handed its bytes over to a blob [" + operation + "].");
}

Error byteCountMismatch(const std::string& component, uint64_t expected, uint64_t given) {
    return Error::make(component, domain, Code::byteCountMismatch,
                       "expects " + std::to_string(expected) + " bytes, got " + std::to_string(given) + ".");
}

} // namespace Korvid::BlobBuilderErrors
