/*
 * Totals what an extension added and files club enrolments under runtime ids.
 */
#include "Korvid_DefinitionsExtendInfo.h"

#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"

namespace Korvid {

uint64_t DefinitionsExtendInfo::count() const {
    return conceptRuntimeIds.size() + clubRuntimeIds.size() + memberships.size() + enumerationRuntimeIds.size() +
           structureRuntimeIds.size() + attachmentRuntimeIds.size();
}

void DefinitionsExtendInfo::addMembership(const std::shared_ptr<TypeClub>& club,
                                          const std::shared_ptr<TypeConcept>& conceptType) {
    // The club's first enrolment creates its set; repeating a pair changes nothing.
    memberships[club->runtimeId()].insert(conceptType->runtimeId());
}

} // namespace Korvid
