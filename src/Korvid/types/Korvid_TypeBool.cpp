/*
 * Defines the bool type as a primitive with a fixed code, whose shared object instance() creates
 * once and returns thereafter.
 */
#include "Korvid_TypeBool.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeBool::TypeBool(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Bool, std::move(typeName), runtimeId) {}

TypeBool::~TypeBool() = default;

std::shared_ptr<TypeBool> TypeBool::instance() {
    static const std::shared_ptr<TypeBool> type = makeInstance<TypeBool>(KTLKeywords::boolKeyword);
    return type;
}

} // namespace Korvid
