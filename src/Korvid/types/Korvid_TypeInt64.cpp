/*
 * Serves the int64 type from a static pointer that instance() fills on its first call, so its
 * callers share one object.
 */
#include "Korvid_TypeInt64.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeInt64::TypeInt64(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Int64, std::move(typeName), runtimeId) {}

TypeInt64::~TypeInt64() = default;

std::shared_ptr<TypeInt64> TypeInt64::instance() {
    static const std::shared_ptr<TypeInt64> type = makeInstance<TypeInt64>(KTLKeywords::int64Keyword);
    return type;
}

} // namespace Korvid
