#include "Korvid_ValueStructure.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueHash.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.ValueStructure";

} // namespace

ValueStructure::ValueStructure(Private, std::shared_ptr<TypeStructure>&& type,
                               std::vector<std::shared_ptr<Value>>&& values)
    : _type(std::move(type)), _values(std::move(values)) {}

ValueStructure::~ValueStructure() = default;

std::shared_ptr<ValueStructure> ValueStructure::make(std::shared_ptr<TypeStructure> type) {
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(type->fields().size());
    for (const auto& field : type->fields())
        values.push_back(field->defaultValue() ? Value::copy(field->defaultValue()) : Value::create(field->type()));
    return std::make_shared<ValueStructure>(Private{}, std::move(type), std::move(values));
}

std::shared_ptr<ValueStructure> ValueStructure::make(std::shared_ptr<TypeStructure> type,
                                                     std::vector<std::shared_ptr<Value>> values) {
    return std::make_shared<ValueStructure>(Private{}, std::move(type), std::move(values));
}

std::shared_ptr<ValueStructure> ValueStructure::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Structure)
        throw TypeErrors::kindMismatch(kComponent, "cast", value->type(), KTLKeywords::structKeyword);
    return std::static_pointer_cast<ValueStructure>(value);
}

std::shared_ptr<ValueStructure> ValueStructure::copy() const {
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(_values.size());
    for (const auto& value : _values)
        values.push_back(Value::copy(value));
    return std::make_shared<ValueStructure>(Private{}, std::shared_ptr<TypeStructure>(_type), std::move(values));
}

std::shared_ptr<Value> ValueStructure::at(const std::string& fieldName) const {
    return _values[_type->check(fieldName)->index()];
}

void ValueStructure::set(const std::string& fieldName, std::shared_ptr<Value> value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kComponent, "set");
    const auto field = _type->check(fieldName);
    value->checkType(kComponent, "set", *field->type());
    _values[field->index()] = std::move(value);
}

std::shared_ptr<Type> ValueStructure::type() const { return _type; }

void ValueStructure::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

// The fields as "name=text": representations when no name space is given,
// else descriptions seen from it.
std::string ValueStructure::fieldsText(const NameSpace* nameSpace) const {
    const auto& fields = _type->fields();
    std::vector<std::string> items;
    items.reserve(fields.size());
    for (const auto& field : fields) {
        const Value& value = *_values[field->index()];
        items.push_back(StringHelper::fieldAssignment(
            field->name(), nameSpace ? value.descriptionIn(*nameSpace) : value.representation()));
    }
    return "{" + StringHelper::join(items, ", ") + "}";
}

std::string ValueStructure::representation() const { return fieldsText(nullptr); }

std::string ValueStructure::description() const {
    return StringHelper::valueDescription(fieldsText(&_type->typeName().nameSpace()), _type->representation());
}

std::string ValueStructure::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(fieldsText(&nameSpace), _type->representationIn(nameSpace));
}

uint64_t ValueStructure::hash() const {
    uint64_t seed = 0;
    for (const auto& value : _values)
        seed = ValueHash::combine(seed, value->hash());
    return seed;
}

bool ValueStructure::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueStructure&>(*other);
    // Equal ids mean equal field lists; the size test only keeps a type made
    // with a stray id from reading past the other's fields.
    if (_type->runtimeId() != theirs._type->runtimeId() || _values.size() != theirs._values.size())
        return false;
    for (std::size_t i = 0; i < _values.size(); ++i)
        if (!_values[i]->equal(theirs._values[i]))
            return false;
    return true;
}

int ValueStructure::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueStructure&>(*other);
    const int types = _type->runtimeId().compare(theirs._type->runtimeId());
    if (types != 1)
        return types;
    const std::size_t common = std::min(_values.size(), theirs._values.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int c = _values[i]->compare(theirs._values[i]);
        if (c != 1)
            return c;
    }
    if (_values.size() == theirs._values.size())
        return 1;
    return _values.size() < theirs._values.size() ? 0 : 2;
}

} // namespace Korvid
