#include "Korvid_UUIdErrors.h"

namespace Korvid::UUIdErrors {

Error literalCreationFailed(const std::string& component) {
    return Error::make(component, domain, 0, "The creation of the literal has failed.");
}

Error malformedUUId(const std::string& component, const std::string& text) {
    return Error::make(component, domain, 1, "The literal " + text + " is a malformed UUId.");
}

Error creationFailed(const std::string& component) {
    return Error::make(component, domain, 2, "The creation of a new UUId has failed.");
}

Error uuidIsNilFailed(const std::string& component) {
    return Error::make(component, domain, 3, "The UuidIsNil has failed.");
}

Error uuidEqualFailed(const std::string& component) {
    return Error::make(component, domain, 10, "The UuidEqual has failed.");
}

Error uuidCompareFailed(const std::string& component) {
    return Error::make(component, domain, 11, "The UuidCompare has failed.");
}

} // namespace Korvid::UUIdErrors
