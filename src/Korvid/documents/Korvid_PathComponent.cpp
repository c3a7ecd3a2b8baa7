/*
 * Makes path components, copying the value on request, and prints them for diagnosis.
 */
#include "Korvid_PathComponent.h"

#include "Korvid_StringHelper.h"
#include "Korvid_Value.h"

#include <utility>

namespace Korvid {

PathComponent::PathComponent(PathComponentType type, std::shared_ptr<Value>&& value)
    : _type(type), _value(std::move(value)) {}

std::shared_ptr<PathComponent> PathComponent::make(PathComponentType type, const std::shared_ptr<Value>& value) {
    // The copy is a temporary, so it binds to the constructor's rvalue parameter and the component
    // keeps it without sharing the caller's object.
    return std::make_shared<PathComponent>(type, Value::copy(value));
}

std::string PathComponent::representation() const {
    return "{type: " + StringHelper::pathComponentTypeName(static_cast<int32_t>(_type)) +
           ", value: " + _value->description() + "}";
}

} // namespace Korvid
