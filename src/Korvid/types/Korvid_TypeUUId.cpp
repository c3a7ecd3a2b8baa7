#include "Korvid_TypeUUId.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeUUId::TypeUUId(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::UUId, std::move(typeName), runtimeId) {}

TypeUUId::~TypeUUId() = default;

std::shared_ptr<TypeUUId> TypeUUId::instance() {
    static const std::shared_ptr<TypeUUId> type = makeInstance<TypeUUId>(KTLKeywords::uuidKeyword);
    return type;
}

} // namespace Korvid
