/*
 * Ties the commit_id keyword to its type code and returns one shared object from instance(), built
 * when it is first asked for.
 */
#include "Korvid_TypeCommitId.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

TypeCommitId::TypeCommitId(TypeName typeName, const UUId& runtimeId)
    : TypePrimitive(TypeCode::CommitId, std::move(typeName), runtimeId) {}

TypeCommitId::~TypeCommitId() = default;

std::shared_ptr<TypeCommitId> TypeCommitId::instance() {
    static const std::shared_ptr<TypeCommitId> type = makeInstance<TypeCommitId>(KTLKeywords::commitIdKeyword);
    return type;
}

} // namespace Korvid
