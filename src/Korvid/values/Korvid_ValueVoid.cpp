// The void value: one shared object holding nothing, equal only to itself and first in every order.
#include "Korvid_ValueVoid.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeVoid.h"

namespace Korvid {

namespace {
const std::string kValueVoidComponent = "Korvid.ValueVoid";
}

ValueVoid::ValueVoid(Private) {}

ValueVoid::~ValueVoid() = default;

std::shared_ptr<ValueVoid> ValueVoid::make() {
    // Built on the first call, once even when threads race for it; every later call hands back the
    // same object, which `cast` and `compare` rely on when they test for void by address.
    static const std::shared_ptr<ValueVoid> single = std::make_shared<ValueVoid>(Private{});
    return single;
}

std::shared_ptr<ValueVoid> ValueVoid::cast(const std::shared_ptr<Value>& value) {
    // The address decides, not the type code: another object that reports Void is refused too.
    // `value` must not be null, as the refusal asks it for its type.
    if (value.get() != make().get())
        throw TypeErrors::kindMismatch(kValueVoidComponent, "cast", value->type(), KTLKeywords::voidKeyword);
    return std::static_pointer_cast<ValueVoid>(value);
}

std::shared_ptr<Type> ValueVoid::type() const { return TypeVoid::instance(); }

void ValueVoid::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeCode(component, function, type);
}

std::string ValueVoid::representation() const { return KTLKeywords::voidKeyword; }

std::string ValueVoid::description() const { return KTLKeywords::voidKeyword; }

std::string ValueVoid::descriptionIn(const NameSpace&) const { return KTLKeywords::voidKeyword; }

// Nothing is held to hash, so the type's runtime id stands in.
uint64_t ValueVoid::hash() const { return TypeVoid::instance()->runtimeId().hash(); }

bool ValueVoid::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueVoidComponent, other))
        return *decided;
    return true;
}

int ValueVoid::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueVoidComponent, other))
        return *decided;
    // Reached only when the first steps leave the order open. The shared void as `other` gives 1,
    // putting this object after it; otherwise the two tie.
    return other.get() == make().get() ? 1 : 0;
}

} // namespace Korvid
