#include "Korvid_TypeUInt64.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeUInt64::TypeUInt64(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::UInt64, std::move(typeName), runtimeId) {}

TypeUInt64::~TypeUInt64() = default;

std::shared_ptr<TypeUInt64> TypeUInt64::instance() {
    static const std::shared_ptr<TypeUInt64> type = makeInstance<TypeUInt64>(KTLKeywords::uint64Keyword);
    return type;
}

} // namespace Korvid
