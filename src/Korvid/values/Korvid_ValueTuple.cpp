// The tuple value (code 19): one shared member per member type, read and replaced by position.
#include "Korvid_ValueTuple.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_ValueHash.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kValueTupleComponent = "Korvid.ValueTuple";
}

ValueTuple::ValueTuple(Private, std::shared_ptr<TypeTuple>&& typeTuple, Values&& values)
    : _typeTuple(std::move(typeTuple)), _values(std::move(values)) {}

ValueTuple::~ValueTuple() {
    ReleaseScope scope;
    for (auto& value : _values)
        scope.release(value);
}

std::shared_ptr<ValueTuple> ValueTuple::make(std::shared_ptr<TypeTuple> typeTuple, Values values) {
    return std::make_shared<ValueTuple>(Private{}, std::move(typeTuple), std::move(values));
}

std::shared_ptr<ValueTuple> ValueTuple::make(Values values) {
    std::vector<std::shared_ptr<Type>> types;
    types.reserve(values.size());
    for (const auto& value : values)
        types.push_back(value->type());
    return make(TypeTuple::make(std::move(types)), std::move(values));
}

std::shared_ptr<ValueTuple> ValueTuple::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Tuple)
        throw TypeErrors::kindMismatch(kValueTupleComponent, "cast", value->type(), KTLKeywords::tupleKeyword);
    return std::static_pointer_cast<ValueTuple>(value);
}

std::shared_ptr<ValueTuple> ValueTuple::copy() const {
    const auto level = membersLevel(kValueTupleComponent, "copy", !_values.empty());
    Values values;
    values.reserve(_values.size());
    for (const auto& value : _values)
        values.push_back(Value::copy(value));
    return make(_typeTuple, std::move(values));
}

void ValueTuple::checkIndex(const std::string& function, uint64_t index) const {
    if (!isAValidIndex(index))
        throw ContainerErrors::indexOutOfRange(kValueTupleComponent, function, index);
}

void ValueTuple::checkMember(const std::string& function, uint64_t index,
                             const std::shared_ptr<Value>& value) const {
    checkIndex(function, index);
    // No caller is meant to pass null; refusing it keeps the invariant that
    // every member is a value.
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueTupleComponent, function);
    value->checkType(kValueTupleComponent, function, *_typeTuple->types()[index]);
}

std::shared_ptr<Value> ValueTuple::at(uint64_t index) const {
    checkIndex("at", index);
    return _values[index];
}

void ValueTuple::set(uint64_t index, std::shared_ptr<Value> value) {
    checkMember("set", index, value);
    _values[index] = std::move(value);
}

std::shared_ptr<ValueTuple> ValueTuple::replace(uint64_t index, std::shared_ptr<Value> value) const {
    checkMember("replace", index, value);
    Values values;
    values.reserve(_values.size());
    for (uint64_t i = 0; i < _values.size(); ++i)
        values.push_back(i == index ? value : Value::copy(_values[i]));
    return make(_typeTuple, std::move(values));
}

std::shared_ptr<Type> ValueTuple::type() const { return _typeTuple; }

void ValueTuple::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueTuple::members(Texts texts, const NameSpace* nameSpace) const {
    const auto level = membersLevel(kValueTupleComponent, "representation", !_values.empty());
    std::vector<std::string> parts;
    parts.reserve(_values.size());
    const auto& types = _typeTuple->types();
    for (uint64_t i = 0; i < _values.size(); ++i) {
        parts.push_back(
            memberText(*_values[i], texts, nameSpace, TypeHelper::isPolymorphic(types[i]->typeCode())));
    }
    return "(" + StringHelper::join(parts, ", ") + ")";
}

std::string ValueTuple::representation() const { return members(Texts::Representation, nullptr); }

std::string ValueTuple::description() const {
    return StringHelper::valueDescription(members(Texts::Description, nullptr), _typeTuple->representation());
}

std::string ValueTuple::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(members(Texts::DescriptionIn, &nameSpace),
                                          _typeTuple->representationIn(nameSpace));
}

uint64_t ValueTuple::hash() const {
    const auto level = membersLevel(kValueTupleComponent, "hash", !_values.empty());
    uint64_t seed = 0;
    for (const auto& value : _values)
        seed = ValueHash::combine(seed, value->hash());
    return seed;
}

bool ValueTuple::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueTupleComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueTuple&>(*other);
    if (_typeTuple->runtimeId() != theirs._typeTuple->runtimeId())
        return false;
    const auto level = membersLevel(kValueTupleComponent, "equal", !_values.empty());
    for (uint64_t i = 0; i < _values.size(); ++i)
        if (!_values[i]->equal(theirs._values[i]))
            return false;
    return true;
}

int ValueTuple::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueTupleComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueTuple&>(*other);
    const auto byType = _typeTuple->runtimeId().compare(theirs._typeTuple->runtimeId());
    if (byType != Compared::equal)
        return byType;
    const auto level = membersLevel(kValueTupleComponent, "compare", !_values.empty());
    for (uint64_t i = 0; i < _values.size(); ++i) {
        const auto c = _values[i]->compare(theirs._values[i]);
        if (c != Compared::equal)
            return c;
    }
    return Compared::equal;
}

} // namespace Korvid
