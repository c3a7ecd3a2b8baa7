/*
 * Holds the one shared int32 type, made from its keyword on the first call of instance() and
 * returned unchanged by later calls.
 */
#include "Korvid_TypeInt32.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeInt32::TypeInt32(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Int32, std::move(typeName), runtimeId) {}

TypeInt32::~TypeInt32() = default;

std::shared_ptr<TypeInt32> TypeInt32::instance() {
    static const std::shared_ptr<TypeInt32> type = makeInstance<TypeInt32>(KTLKeywords::int32Keyword);
    return type;
}

} // namespace Korvid
