#include "Korvid_TypeString.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeString::TypeString(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::String, std::move(typeName), runtimeId) {}

TypeString::~TypeString() = default;

std::shared_ptr<TypeString> TypeString::instance() {
    static const std::shared_ptr<TypeString> type = makeInstance<TypeString>(KTLKeywords::stringKeyword);
    return type;
}

} // namespace Korvid
