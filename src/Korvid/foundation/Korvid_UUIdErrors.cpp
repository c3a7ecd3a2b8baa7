// The raisers of UUId failures: malformed literals, failed creations, nil tests and comparisons.
#include "Korvid_UUIdErrors.h"

namespace Korvid::UUIdErrors {

// Like the other raisers here, this builds the Error and returns it; nothing is thrown until the
// caller writes `throw` in front of the call.
Error literalCreationFailed(const std::string& component) {
    return Error::make(component, domain, Code::literalCreationFailed, "The creation of the literal has failed.");
}

// The text enters the message whole: "abc" gives "The literal abc is a malformed UUId."
Error malformedUUId(const std::string& component, const std::string& text) {
    return Error::make(component, domain, Code::malformedUUId, "The literal " + text + " is a malformed UUId.");
}

Error creationFailed(const std::string& component) {
    return Error::make(component, domain, Code::creationFailed, "The creation of a new UUId has failed.");
}

Error uuidIsNilFailed(const std::string& component) {
    return Error::make(component, domain, Code::uuidIsNilFailed, "The UuidIsNil has failed.");
}

// Its code is 10, not 4: the codes jump after 3, so a position in this list says nothing about the
// value.
Error uuidEqualFailed(const std::string& component) {
    return Error::make(component, domain, Code::uuidEqualFailed, "The UuidEqual has failed.");
}

Error uuidCompareFailed(const std::string& component) {
    return Error::make(component, domain, Code::uuidCompareFailed, "The UuidCompare has failed.");
}

} // namespace Korvid::UUIdErrors
