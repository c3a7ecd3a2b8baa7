// The optional value (code 20): one shared value of its element type, or nil.
#include "Korvid_ValueOptional.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueRun.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kValueOptionalComponent = "Korvid.ValueOptional";
}

// Takes both parts over as given: a null value is how nil is stored, so every method that reaches
// into the held value tests it first.
ValueOptional::ValueOptional(Private, std::shared_ptr<TypeOptional>&& typeOptional, std::shared_ptr<Value>&& value)
    : _typeOptional(std::move(typeOptional)), _value(std::move(value)) {}

ValueOptional::~ValueOptional() { release(_value); }

std::shared_ptr<ValueOptional> ValueOptional::make(std::shared_ptr<TypeOptional> typeOptional) {
    return std::make_shared<ValueOptional>(Private{}, std::move(typeOptional), nullptr);
}

std::shared_ptr<ValueOptional> ValueOptional::make(std::shared_ptr<TypeOptional> typeOptional,
                                                   std::shared_ptr<Value> value) {
    // A null value is accepted here and yields a nil optional, unlike in wrap, which refuses null
    // and checks the type.
    return std::make_shared<ValueOptional>(Private{}, std::move(typeOptional), std::move(value));
}

std::shared_ptr<Value> ValueOptional::make(std::shared_ptr<TypeOptional> typeOptional, std::shared_ptr<Value> value,
                                           ValueRun<ValueOptional>& run) {
    // The run must have room for one more object before add constructs it there.
    run.ensureRoom(1);
    return run.add(Private{}, std::move(typeOptional), std::move(value));
}

std::shared_ptr<ValueOptional> ValueOptional::cast(const std::shared_ptr<Value>& value) {
    // The value is dereferenced at once, so it must not be null. The type code is what makes the
    // unchecked static cast below valid.
    if (value->typeCode() != TypeCode::Optional)
        throw TypeErrors::kindMismatch(kValueOptionalComponent, "cast", value->type(), KTLKeywords::optionalKeyword);
    return std::static_pointer_cast<ValueOptional>(value);
}

std::shared_ptr<ValueOptional> ValueOptional::copy() const {
    // The level is a named local so that it lasts until the nested copy has returned. Its last
    // argument tells whether there is a held value to descend into.
    const auto level = membersLevel(kValueOptionalComponent, "copy", _value != nullptr);
    // The new optional shares the type object, while the held value goes through Value::copy.
    return make(_typeOptional, _value ? Value::copy(_value) : nullptr);
}

std::shared_ptr<Value> ValueOptional::unwrap() const {
    if (!_value)
        throw ContainerErrors::unwrapEmpty(kValueOptionalComponent, "unwrap", _typeOptional);
    return _value;
}

void ValueOptional::wrap(std::shared_ptr<Value> value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueOptionalComponent, "wrap");
    // The check comes before the assignment, so a throw leaves the optional as it was. Null never
    // means nil here; clear is what empties an optional.
    value->checkType(kValueOptionalComponent, "wrap", *_typeOptional->elementType());
    _value = std::move(value);
}

std::shared_ptr<Type> ValueOptional::type() const { return _typeOptional; }

void ValueOptional::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueOptional::representation() const {
    if (!_value)
        return KTLKeywords::nilKeyword;
    const auto level = membersLevel(kValueOptionalComponent, "representation");
    return StringHelper::optionalRepresentation(_value->representation());
}

// The text shared by description and descriptionIn, without the type; a null nameSpace selects the
// plain description of the held value.
std::string ValueOptional::inner(const NameSpace* nameSpace) const {
    if (!_value)
        return KTLKeywords::nilKeyword;
    const auto level = membersLevel(kValueOptionalComponent, "representation");
    // The declared element type decides, not the type of the value held.
    if (!TypeHelper::isPolymorphic(_typeOptional->elementType()->typeCode()))
        return StringHelper::optionalRepresentation(_value->representation());
    return StringHelper::optionalRepresentation(nameSpace ? _value->descriptionIn(*nameSpace)
                                                          : _value->description());
}

std::string ValueOptional::description() const {
    return StringHelper::valueDescription(inner(nullptr), _typeOptional->representation());
}

std::string ValueOptional::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(inner(&nameSpace), _typeOptional->representationIn(nameSpace));
}

uint64_t ValueOptional::hash() const {
    // The type stays out of the hash, because equal ignores it too: nil optionals of different
    // types are equal and must all hash to 0. A held value passes its own hash on unchanged.
    if (!_value)
        return 0;
    const auto level = membersLevel(kValueOptionalComponent, "hash");
    return _value->hash();
}

bool ValueOptional::equal(const std::shared_ptr<Value>& other) const {
    // The cast below relies on this step having settled every case where other is not an optional.
    if (auto decided = equalFirstSteps(kValueOptionalComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueOptional&>(*other)._value;
    // With at least one side nil, the two are equal only if both are: nil with nil gives true, nil
    // with a held value gives false.
    if (!_value || !theirs)
        return !_value && !theirs;
    const auto level = membersLevel(kValueOptionalComponent, "equal");
    return _value->equal(theirs);
}

int ValueOptional::compare(const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(kValueOptionalComponent, "compare");
    if (other.get() == this)
        return Compared::equal;
    // Equal types also make the cast below valid. Since types rank first, two nil optionals can be
    // equal under equal and still be ordered apart here.
    const auto byType = ValueAny::compareTypes(*_typeOptional, *other->type());
    if (byType != Compared::equal)
        return byType;
    const auto& theirs = static_cast<const ValueOptional&>(*other)._value;
    // Nil against nil is equal, nil against a held value is less, and the reverse, handled next,
    // is greater, so the order stays antisymmetric.
    if (!_value)
        return theirs ? Compared::less : Compared::equal;
    if (!theirs)
        return Compared::greater;
    const auto level = membersLevel(kValueOptionalComponent, "compare");
    return _value->compare(theirs);
}

} // namespace Korvid
