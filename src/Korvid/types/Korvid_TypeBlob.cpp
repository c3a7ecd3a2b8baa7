/*
 * Hands out one shared blob type, built from its keyword on the first call to instance() and kept
 * in a thread-safe function-local static.
 */
#include "Korvid_TypeBlob.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeBlob::TypeBlob(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::Blob, std::move(typeName), runtimeId) {}

TypeBlob::~TypeBlob() = default;

std::shared_ptr<TypeBlob> TypeBlob::instance() {
    static const std::shared_ptr<TypeBlob> type = makeInstance<TypeBlob>(KTLKeywords::blobKeyword);
    return type;
}

} // namespace Korvid
