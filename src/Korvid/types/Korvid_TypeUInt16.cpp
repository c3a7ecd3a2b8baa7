#include "Korvid_TypeUInt16.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeUInt16::TypeUInt16(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::UInt16, std::move(typeName), runtimeId) {}

TypeUInt16::~TypeUInt16() = default;

std::shared_ptr<TypeUInt16> TypeUInt16::instance() {
    static const std::shared_ptr<TypeUInt16> type = makeInstance<TypeUInt16>(KTLKeywords::uint16Keyword);
    return type;
}

} // namespace Korvid
