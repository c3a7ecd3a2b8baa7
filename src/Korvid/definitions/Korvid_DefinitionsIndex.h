#pragma once

#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace Korvid {

// What the registering checks look up in a registry as a whole (its name
// spaces, type names, attachment bindings and name-space dependencies),
// kept up to date entry by entry so that registering N declarations does
// not walk the registry N times. It is rebuilt from the registry whenever
// the registry grew by another route (the counts differ) or was marked stale.
struct DefinitionsIndex {
    using NameSpaceGraph = std::map<NameSpace, std::set<NameSpace>>;

    bool valid = false;
    // Sizes of the concept, club, enumeration, structure and attachment
    // registries that the index reflects.
    std::array<std::size_t, 5> counts{};
    // The first met of one uuid stays.
    std::set<NameSpace> nameSpaces;
    std::set<NameSpace> conceptNameSpaces;
    // The KTL keyword of the kind that holds each type name.
    std::map<TypeName, std::string> typeNames;
    // Name, key type code and key type id of every attachment.
    std::set<std::tuple<TypeName, uint8_t, UUId>> attachmentKeys;
    NameSpaceGraph graph;
};

} // namespace Korvid
