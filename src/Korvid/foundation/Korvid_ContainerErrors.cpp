#include "Korvid_ContainerErrors.h"


namespace Korvid::ContainerErrors {

namespace {
std::string suffix(const std::string& context) { return " [" + context + "]."; }
} // namespace

Error containerIsEmpty(const std::string& component, const std::string& context) {
    return Error::make(component, domain, -2, "container is empty" + suffix(context));
}

Error unexpectedNullValue(const std::string& component, const std::string& context) {
    return Error::make(component, domain, 0, "Unexpected null value" + suffix(context));
}

Error positionNotFound(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, 30,
                       "Position " + position.bracedRepresentation() + " not found" + suffix(context));
}

Error positionAlreadyDefined(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, 31,
                       "Position " + position.bracedRepresentation() + " is ready defined" + suffix(context));
}

Error noElementAtPosition(const std::string& component, const std::string& context, const UUId& position) {
    return Error::make(component, domain, 32,
                       "no element at position " + position.bracedRepresentation() + suffix(context));
}

Error indexOutOfRange(const std::string& component, const std::string& context, uint64_t index) {
    return Error::make(component, domain, -2, "Index " + std::to_string(index) + " is out of range" + suffix(context));
}

Error indexPairOutOfRange(const std::string& component, const std::string& context, uint64_t first,
                          uint64_t second) {
    return Error::make(component, domain, -2,
                       "Index (" + std::to_string(first) + ", " + std::to_string(second) + ") is out of range" +
                           suffix(context));
}

Error keyNotFoundText(const std::string& component, const std::string& context, const std::string& key) {
    return Error::make(component, domain, -1, "Key " + key + " not found" + suffix(context));
}

Error unwrapEmptyText(const std::string& component, const std::string& context, const std::string& type) {
    return Error::make(component, domain, 10, "Try to unwrap empty " + type + suffix(context));
}

Error notInContainerText(const std::string& component, const std::string& context, const std::string& value) {
    return Error::make(component, domain, 20, value + " not in container" + suffix(context));
}

} // namespace Korvid::ContainerErrors
