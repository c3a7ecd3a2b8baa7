#include "Korvid_TypeUInt32.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeUInt32::TypeUInt32(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::UInt32, std::move(typeName), runtimeId) {}

TypeUInt32::~TypeUInt32() = default;

std::shared_ptr<TypeUInt32> TypeUInt32::instance() {
    static const std::shared_ptr<TypeUInt32> type = makeInstance<TypeUInt32>(KTLKeywords::uint32Keyword);
    return type;
}

} // namespace Korvid
