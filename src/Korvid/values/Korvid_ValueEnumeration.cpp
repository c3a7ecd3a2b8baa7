// The enum value (code 27): one case of an enumeration, ordered by case name.
#include "Korvid_ValueEnumeration.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_ValueHash.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kValueEnumerationComponent = "Korvid.ValueEnumeration";
// The context of the lookups the factories make.
const std::string kMakeContext = "Korvid.EnumerationCase.make";

} // namespace

// The hash mixes the enumeration's runtime id with the case name, the same two things equal
// compares, so equal values hash alike. It reads the members, not the parameters, which have been
// moved from by then; this relies on _type and _case being declared before _hash.
ValueEnumeration::ValueEnumeration(Private, std::shared_ptr<TypeEnumeration>&& type,
                                   std::shared_ptr<TypeEnumerationCase>&& value)
    : _type(std::move(type)), _case(std::move(value)),
      _hash(_type->runtimeId().hash() ^ ValueHash::bytes(_case->name().data(), _case->name().size())) {}

ValueEnumeration::~ValueEnumeration() = default;

std::shared_ptr<ValueEnumeration> ValueEnumeration::make(std::shared_ptr<TypeEnumeration> type,
                                                         std::shared_ptr<TypeEnumerationCase> value) {
    return std::make_shared<ValueEnumeration>(Private{}, std::move(type), std::move(value));
}

std::shared_ptr<ValueEnumeration> ValueEnumeration::make(std::shared_ptr<TypeEnumeration> type) {
    // Copied out before the next line moves `type` away.
    auto first = type->cases().at(0);
    return make(std::move(type), std::move(first));
}

std::shared_ptr<ValueEnumeration> ValueEnumeration::make(std::shared_ptr<TypeEnumeration> type, uint8_t index) {
    // The lookup needs its own statement: inside the call below, `type` could already be moved
    // from when caseAt runs, since argument order is unspecified.
    auto found = type->caseAt(kMakeContext, index);
    return make(std::move(type), std::move(found));
}

std::shared_ptr<ValueEnumeration> ValueEnumeration::make(std::shared_ptr<TypeEnumeration> type,
                                                         const std::string& name) {
    auto found = type->check(kMakeContext, name);
    return make(std::move(type), std::move(found));
}

std::shared_ptr<ValueEnumeration> ValueEnumeration::cast(const std::shared_ptr<Value>& value) {
    // Tests the kind alone, so a value of any enumeration passes; `value` must not be null. The
    // unchecked cast below depends on this test.
    if (value->typeCode() != TypeCode::Enumeration)
        throw TypeErrors::kindMismatch(kValueEnumerationComponent, "cast", value->type(), KTLKeywords::enumKeyword);
    return std::static_pointer_cast<ValueEnumeration>(value);
}

const std::string& ValueEnumeration::caseName() const { return _case->name(); }

uint8_t ValueEnumeration::caseIndex() const { return _type->index(_case); }

std::shared_ptr<Type> ValueEnumeration::type() const { return _type; }

void ValueEnumeration::checkType(const std::string& component, const std::string& function,
                                 const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueEnumeration::representation() const { return _case->representation(); }

std::string ValueEnumeration::description() const {
    return StringHelper::valueDescription(representation(), _type->representation());
}

std::string ValueEnumeration::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(representation(), _type->representationIn(nameSpace));
}

bool ValueEnumeration::equal(const std::shared_ptr<Value>& other) const {
    // A filled result settles the answer here. An empty one means the contents must decide, and
    // the static_cast then relies on `other` being an enum value.
    if (auto decided = equalFirstSteps(kValueEnumerationComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueEnumeration&>(*other);
    if (_case->name() != theirs._case->name())
        return false;
    return _type->runtimeId() == theirs._type->runtimeId();
}

int ValueEnumeration::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueEnumerationComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueEnumeration&>(*other);
    // The enumeration decides first, so values of different enumerations never interleave by case
    // name.
    const auto types = _type->runtimeId().compare(theirs._type->runtimeId());
    if (types != Compared::equal)
        return types;
    const std::string& mine = _case->name();
    const std::string& their = theirs._case->name();
    // string::compare promises just a sign, not a fixed magnitude, so the result is reduced to an
    // ordering before it becomes the returned int. With cases declared as red, green, the value
    // green orders before red although its index is higher.
    return threeWay(mine.compare(their) <=> 0);
}

} // namespace Korvid
