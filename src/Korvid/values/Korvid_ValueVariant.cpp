// The variant value (code 26): exactly one shared value of one of its variant type's alternatives.
#include "Korvid_ValueVariant.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeVariant.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kValueVariantComponent = "Korvid.ValueVariant";
}

ValueVariant::ValueVariant(Private, std::shared_ptr<TypeVariant>&& typeVariant, std::shared_ptr<Value>&& value)
    : _typeVariant(std::move(typeVariant)), _value(std::move(value)) {}

ValueVariant::~ValueVariant() { release(_value); }

std::shared_ptr<ValueVariant> ValueVariant::make(std::shared_ptr<TypeVariant> typeVariant,
                                                 std::shared_ptr<Value> value) {
    if (!typeVariant->contains(value->type()))
        throw TypeErrors::variantTypeNotMember(kValueVariantComponent, "make", typeVariant, value->type());
    return std::make_shared<ValueVariant>(Private{}, std::move(typeVariant), std::move(value));
}

std::shared_ptr<ValueVariant> ValueVariant::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Variant)
        throw TypeErrors::kindMismatch(kValueVariantComponent, "cast", value->type(), KTLKeywords::variantKeyword);
    return std::static_pointer_cast<ValueVariant>(value);
}

std::shared_ptr<ValueVariant> ValueVariant::copy() const {
    // The copy holds a value of the same type, so it needs no second check.
    const auto level = membersLevel(kValueVariantComponent, "copy");
    std::shared_ptr<TypeVariant> type = _typeVariant;
    return std::make_shared<ValueVariant>(Private{}, std::move(type), Value::copy(_value));
}

void ValueVariant::wrap(std::shared_ptr<Value> value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueVariantComponent, "wrap");
    if (!_typeVariant->contains(value->type()))
        throw TypeErrors::variantTypeNotMember(kValueVariantComponent, "wrap", _typeVariant, value->type());
    _value = std::move(value);
}

std::shared_ptr<Type> ValueVariant::type() const { return _typeVariant; }

void ValueVariant::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueVariant::representation() const {
    const auto level = membersLevel(kValueVariantComponent, "representation");
    return _value->representation();
}

std::string ValueVariant::description() const {
    const auto level = membersLevel(kValueVariantComponent, "representation");
    return _value->description();
}

std::string ValueVariant::descriptionIn(const NameSpace& nameSpace) const {
    const auto level = membersLevel(kValueVariantComponent, "representation");
    return _value->descriptionIn(nameSpace);
}

uint64_t ValueVariant::hash() const {
    const auto level = membersLevel(kValueVariantComponent, "hash");
    return _value->hash();
}

bool ValueVariant::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueVariantComponent, other))
        return *decided;
    const auto level = membersLevel(kValueVariantComponent, "equal");
    return _value->equal(static_cast<const ValueVariant&>(*other)._value);
}

int ValueVariant::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueVariantComponent, other))
        return *decided;
    const auto level = membersLevel(kValueVariantComponent, "compare");
    return _value->compare(static_cast<const ValueVariant&>(*other)._value);
}

} // namespace Korvid
