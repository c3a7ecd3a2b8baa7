#pragma once

#include "Korvid_UUId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Korvid {

class TypeClub;
class TypeConcept;

// What an extension of a registry added, kind by kind. `memberships` holds,
// for each club that was already registered, the concepts enrolled into it.
class DefinitionsExtendInfo {
public:
    std::set<UUId> conceptRuntimeIds;
    std::set<UUId> clubRuntimeIds;
    std::map<UUId, std::set<UUId>> memberships;
    std::set<UUId> enumerationRuntimeIds;
    std::set<UUId> structureRuntimeIds;
    std::set<UUId> attachmentRuntimeIds;

    // The sizes summed; a club that gained members counts once.
    uint64_t count() const;
    void addMembership(const std::shared_ptr<TypeClub>& club, const std::shared_ptr<TypeConcept>& conceptType);
};

} // namespace Korvid
