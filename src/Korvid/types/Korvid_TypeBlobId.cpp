/*
 * Binds the blob_id keyword to its type code and shares a single object through instance(), which
 * creates it on the first call.
 */
#include "Korvid_TypeBlobId.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeBlobId::TypeBlobId(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::BlobId, std::move(typeName), runtimeId) {}

TypeBlobId::~TypeBlobId() = default;

std::shared_ptr<TypeBlobId> TypeBlobId::instance() {
    static const std::shared_ptr<TypeBlobId> type = makeInstance<TypeBlobId>(KTLKeywords::blobIdKeyword);
    return type;
}

} // namespace Korvid
