/*
 * Builds the float type on the first call of instance() and hands that same shared object to each
 * later caller, across threads too.
 */
#include "Korvid_TypeFloat.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeFloat::TypeFloat(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Float, std::move(typeName), runtimeId) {}

TypeFloat::~TypeFloat() = default;

std::shared_ptr<TypeFloat> TypeFloat::instance() {
    static const std::shared_ptr<TypeFloat> type = makeInstance<TypeFloat>(KTLKeywords::floatKeyword);
    return type;
}

} // namespace Korvid
