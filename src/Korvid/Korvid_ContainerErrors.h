/*
 * Declares functions that build an Error for a failed container operation and return it for the
 * caller to throw. Each takes the component and the context of the failure first, then the
 * position, index, key, type or value involved.
 */
#pragma once

#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {
// Forward declarations are enough here, because the functions name both types only through
// shared_ptr references.
class Type;
class Value;
} // namespace Korvid

namespace Korvid::ContainerErrors {

// Being inline, this is one shared string for the whole program, not a copy for each source file
// that includes the header.
inline const std::string domain = "ContainerErrors";

Error containerIsEmpty(const std::string& component, const std::string& context);
Error unexpectedNullValue(const std::string& component, const std::string& context);
Error positionNotFound(const std::string& component, const std::string& context, const UUId& position);
Error positionAlreadyDefined(const std::string& component, const std::string& context, const UUId& position);
Error noElementAtPosition(const std::string& component, const std::string& context, const UUId& position);
Error indexOutOfRange(const std::string& component, const std::string& context, uint64_t index);
Error indexPairOutOfRange(const std::string& component, const std::string& context, uint64_t first,
                          uint64_t second);

// Raisers that print a value's or a type's representation.
Error keyNotFound(const std::string& component, const std::string& context, const std::shared_ptr<Value>& key);
Error unwrapEmpty(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error notInContainer(const std::string& component, const std::string& context, const std::shared_ptr<Value>& value);

} // namespace Korvid::ContainerErrors
