// The any value (code 25): one shared value of whatever type, or nil.
#include "Korvid_ValueAny.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeErrors.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kValueAnyComponent = "Korvid.ValueAny";
}

ValueAny::ValueAny(Private, std::shared_ptr<Value>&& value) : _value(std::move(value)) {}

// A held value of a container-like kind, such as another any (25), goes through a ReleaseScope, so
// a long chain of nested anys does not recurse on the stack. A leaf such as a blob (16) is left to
// the shared pointer.
ValueAny::~ValueAny() { release(_value); }

std::shared_ptr<ValueAny> ValueAny::make(std::shared_ptr<Value> value) {
    // make_shared needs a public constructor. The Private tag can be named only inside the class,
    // which keeps outside code on this path.
    return std::make_shared<ValueAny>(Private{}, std::move(value));
}

// The value must not be null, since its type code is read first. The result shares ownership with
// the argument.
std::shared_ptr<ValueAny> ValueAny::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Any)
        throw TypeErrors::kindMismatch(kValueAnyComponent, "cast", value->type(), KTLKeywords::anyKeyword);
    return std::static_pointer_cast<ValueAny>(value);
}

int ValueAny::compareTypes(const Type& a, const Type& b) {
    if (&a == &b)
        return Compared::equal;
    const auto codeA = static_cast<uint8_t>(a.typeCode());
    const auto codeB = static_cast<uint8_t>(b.typeCode());
    if (codeA != codeB)
        return threeWay(codeA <=> codeB);
    // Reached only for two types of the same kind, such as two different structure types.
    return a.runtimeId().compare(b.runtimeId());
}

std::shared_ptr<ValueAny> ValueAny::copy() const {
    // A nil any passes false here because it has no member to descend into.
    const auto level = membersLevel(kValueAnyComponent, "copy", _value != nullptr);
    return make(_value ? Value::copy(_value) : nullptr);
}

// Returns the held object itself, so changing a mutable one through the result also changes what
// this any holds.
std::shared_ptr<Value> ValueAny::unwrap() const {
    if (!_value)
        throw ContainerErrors::unwrapEmpty(kValueAnyComponent, "unwrap", TypeAny::instance());
    return _value;
}

void ValueAny::wrap(std::shared_ptr<Value> value) {
    // Checked before the assignment, so a refused null leaves the previous value in place; clear
    // is the way to nil.
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueAnyComponent, "wrap");
    _value = std::move(value);
}

std::shared_ptr<Type> ValueAny::type() const { return TypeAny::instance(); }

void ValueAny::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeCode(component, function, type);
}

std::string ValueAny::representation() const {
    if (!_value)
        return KTLKeywords::nilKeyword;
    const auto level = membersLevel(kValueAnyComponent, "representation");
    return "Any(" + _value->representation() + ")";
}

std::string ValueAny::description() const {
    const auto level = membersLevel(kValueAnyComponent, "representation", _value != nullptr);
    // The held value writes its own type and the any's type follows, without the "Any(" wrapper
    // that representation uses.
    return StringHelper::valueDescription(_value ? _value->description() : KTLKeywords::nilKeyword,
                                          TypeAny::instance()->representation());
}

std::string ValueAny::descriptionIn(const NameSpace& nameSpace) const {
    const auto level = membersLevel(kValueAnyComponent, "representation", _value != nullptr);
    return StringHelper::valueDescription(_value ? _value->descriptionIn(nameSpace) : KTLKeywords::nilKeyword,
                                          TypeAny::instance()->representationIn(nameSpace));
}

uint64_t ValueAny::hash() const {
    // Nil hashes as 0 and a held value's hash passes through unchanged, so equal anys hash alike.
    // A held value may also hash to 0; equal still tells it from nil.
    if (!_value)
        return 0;
    const auto level = membersLevel(kValueAnyComponent, "hash");
    return _value->hash();
}

bool ValueAny::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueAnyComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueAny&>(*other)._value;
    // If either side is nil, they are equal only when both are. Past this point both pointers can
    // be dereferenced.
    if (!_value || !theirs)
        return !_value && !theirs;
    const auto level = membersLevel(kValueAnyComponent, "equal");
    return _value->equal(theirs);
}

int ValueAny::compare(const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(kValueAnyComponent, "compare");
    if (other.get() == this)
        return Compared::equal;
    // An equal result implies equal type codes, which the static_cast below relies on.
    const auto byType = compareTypes(*type(), *other->type());
    if (byType != Compared::equal)
        return byType;
    const auto& theirs = static_cast<const ValueAny&>(*other)._value;
    if (!_value)
        return theirs ? Compared::less : Compared::equal;
    if (!theirs)
        return Compared::greater;
    // The held types decide before the held contents: an any holding a blob (16) comes before one
    // holding an any (25), and no bytes are read.
    const auto heldTypes = compareTypes(*_value->type(), *theirs->type());
    if (heldTypes != Compared::equal)
        return heldTypes;
    const auto level = membersLevel(kValueAnyComponent, "compare");
    return _value->compare(theirs);
}

} // namespace Korvid
