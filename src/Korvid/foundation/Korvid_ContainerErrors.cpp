// The raisers of container failures: empty containers, null values, missing keys, positions and indices.
#include "Korvid_ContainerErrors.h"


namespace Korvid::ContainerErrors {

namespace {
// Ends each message with the caller's context and the full stop, so the text before it must carry
// no stop of its own. The context "at" gives " [at]." and an empty one still leaves " [].".
std::string suffix(const std::string& context) { return " [" + context + "]."; }
} // namespace

// Returns the error without throwing it, as all the functions here do; a call whose result is
// dropped reports nothing.
Error containerIsEmpty(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::containerIsEmpty, "container is empty" + suffix(context));
}

Error unexpectedNullValue(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::unexpectedNullValue, "Unexpected null value" + suffix(context));
}

// The position is written in its braced form, which sets it apart from the bracketed context after
// it.
Error positionNotFound(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, Code::positionNotFound,
                       "Position " + position.bracedRepresentation() + " not found" + suffix(context));
}

Error positionAlreadyDefined(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, Code::positionAlreadyDefined,
                       "Position " + position.bracedRepresentation() + " is ready defined" + suffix(context));
}

// Carries its own code, so a handler that tests codes must treat it separately from
// positionNotFound.
Error noElementAtPosition(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, Code::noElementAtPosition,
                       "no element at position " + position.bracedRepresentation() + suffix(context));
}

// The index is unsigned: a caller's -1 converted to it would be printed as 18446744073709551615.
Error indexOutOfRange(const std::string& component, const std::string& context, uint64_t index) {
    return Error::make(component, domain, Code::indexOutOfRange,
                       "Index " + std::to_string(index) + " is out of range" + suffix(context));
}

// Both indices are reported together, without saying which one failed: 2 and 5 give "Index (2, 5)
// is out of range".
Error indexPairOutOfRange(const std::string& component, const std::string& context, uint64_t first,
                          uint64_t second) {
    return Error::make(component, domain, Code::indexPairOutOfRange,
                       "Index (" + std::to_string(first) + ", " + std::to_string(second) + ") is out of range" +
                           suffix(context));
}

// The key arrives already turned into text and is inserted unquoted, so an empty key shows only as
// two spaces in a row.
Error keyNotFoundText(const std::string& component, const std::string& context, const std::string& key) {
    return Error::make(component, domain, Code::keyNotFound, "Key " + key + " not found" + suffix(context));
}

Error unwrapEmptyText(const std::string& component, const std::string& context, const std::string& type) {
    return Error::make(component, domain, Code::unwrapEmpty, "Try to unwrap empty " + type + suffix(context));
}

// The value's text opens the message, with no fixed word before it, so the code is the steadier
// way to recognise this error.
Error notInContainerText(const std::string& component, const std::string& context, const std::string& value) {
    return Error::make(component, domain, Code::notInContainer, value + " not in container" + suffix(context));
}

} // namespace Korvid::ContainerErrors
