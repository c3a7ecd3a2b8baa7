/*
 * Creates the int16 type when instance() is first called; the static pointer then keeps it alive
 * and shared between all callers.
 */
#include "Korvid_TypeInt16.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeInt16::TypeInt16(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Int16, std::move(typeName), runtimeId) {}

TypeInt16::~TypeInt16() = default;

std::shared_ptr<TypeInt16> TypeInt16::instance() {
    static const std::shared_ptr<TypeInt16> type = makeInstance<TypeInt16>(KTLKeywords::int16Keyword);
    return type;
}

} // namespace Korvid
