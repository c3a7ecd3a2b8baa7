#pragma once

#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid::ContainerErrors {

inline const std::string domain = "ContainerErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    // The caller maps these two to the host's index and key failures, so
    // every index out of range, an empty container's included, is -2.
    containerIsEmpty = -2,
    indexOutOfRange = -2,
    indexPairOutOfRange = -2,
    keyNotFound = -1,
    unexpectedNullValue = 0,
    unwrapEmpty = 10,
    notInContainer = 20,
    positionNotFound = 30,
    positionAlreadyDefined = 31,
    noElementAtPosition = 32,
};

Error containerIsEmpty(const std::string& component, const std::string& context);
Error unexpectedNullValue(const std::string& component, const std::string& context);
Error positionNotFound(const std::string& component, const std::string& context, const UUId& position);
Error positionAlreadyDefined(const std::string& component, const std::string& context, const UUId& position);
Error noElementAtPosition(const std::string& component, const std::string& context, const UUId& position);
Error indexOutOfRange(const std::string& component, const std::string& context, uint64_t index);
Error indexPairOutOfRange(const std::string& component, const std::string& context, uint64_t first,
                          uint64_t second);

// The messages of the raisers below, given the representation they print.
Error keyNotFoundText(const std::string& component, const std::string& context, const std::string& key);
Error unwrapEmptyText(const std::string& component, const std::string& context, const std::string& type);
Error notInContainerText(const std::string& component, const std::string& context, const std::string& value);

// Raisers that print a value's or a type's representation. Templates, so that
// this foundation header needs neither class: the callers hold the object and
// know its class.
template <class V>
Error keyNotFound(const std::string& component, const std::string& context, const std::shared_ptr<V>& key) {
    return keyNotFoundText(component, context, key->representation());
}
template <class T>
Error unwrapEmpty(const std::string& component, const std::string& context, const std::shared_ptr<T>& type) {
    return unwrapEmptyText(component, context, type->representation());
}
template <class V>
Error notInContainer(const std::string& component, const std::string& context, const std::shared_ptr<V>& value) {
    return notInContainerText(component, context, value->representation());
}

} // namespace Korvid::ContainerErrors
