/*
 * The int8 type is one shared object: the first call of instance builds it through makeInstance,
 * and later calls return the same pointer.
 */
#include "Korvid_TypeInt8.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeInt8::TypeInt8(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Int8, std::move(typeName), runtimeId) {}

TypeInt8::~TypeInt8() = default;

std::shared_ptr<TypeInt8> TypeInt8::instance() {
    static const std::shared_ptr<TypeInt8> type = makeInstance<TypeInt8>(KTLKeywords::int8Keyword);
    return type;
}

} // namespace Korvid
