#include "Korvid_TypeVoid.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeVoid::TypeVoid(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Void, std::move(typeName), runtimeId) {}

TypeVoid::~TypeVoid() = default;

std::shared_ptr<TypeVoid> TypeVoid::instance() {
    static const std::shared_ptr<TypeVoid> type = makeInstance<TypeVoid>(KTLKeywords::voidKeyword);
    return type;
}

} // namespace Korvid
