#include "Korvid_TypeUInt8.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeUInt8::TypeUInt8(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::UInt8, std::move(typeName), runtimeId) {}

TypeUInt8::~TypeUInt8() = default;

std::shared_ptr<TypeUInt8> TypeUInt8::instance() {
    static const std::shared_ptr<TypeUInt8> type = makeInstance<TypeUInt8>(KTLKeywords::uint8Keyword);
    return type;
}

} // namespace Korvid
