/*
 * Builds one double type on the first call to instance and hands that same object to later
 * callers; C++ makes the first construction thread-safe.
 */
#include "Korvid_TypeDouble.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeDouble::TypeDouble(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Double, std::move(typeName), runtimeId) {}

TypeDouble::~TypeDouble() = default;

std::shared_ptr<TypeDouble> TypeDouble::instance() {
    static const std::shared_ptr<TypeDouble> type = makeInstance<TypeDouble>(KTLKeywords::doubleKeyword);
    return type;
}

} // namespace Korvid
