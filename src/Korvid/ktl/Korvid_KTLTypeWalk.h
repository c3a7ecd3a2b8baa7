#pragma once

#include "Korvid_KTLTypeVisit.h"

#include <memory>
#include <vector>

namespace Korvid::KTLTypeWalk {

// Calls `atReference` for every reference of `type` met through tuples,
// variants, optionals, vectors, sets, xarrays, maps (key, then element) and,
// when `ThroughKeys`, keys, in written order; vecs and mats hold only
// numbers and are skipped.
template <bool ThroughKeys = true, class AtReference>
void references(const std::shared_ptr<KTLType>& type, const AtReference& atReference) {
    const auto each = [&](const std::vector<std::shared_ptr<KTLType>>& members) {
        for (const auto& member : members)
            references<ThroughKeys>(member, atReference);
    };
    const auto one = [&](const auto& composite) { references<ThroughKeys>(composite.elementType(), atReference); };
    visitKTLType(*type, Overloaded{
        [&](const KTLTypeReference& reference) { atReference(reference); },
        [&]([[maybe_unused]] const KTLTypeKey& key) {
            if constexpr (ThroughKeys)
                atReference(*key.elementType());
        },
        [](const KTLTypeVec&) {},
        [](const KTLTypeMat&) {},
        [&](const KTLTypeTuple& tuple) { each(tuple.types()); },
        [&](const KTLTypeVariant& variant) { each(variant.types()); },
        [&](const KTLTypeOptional& optional) { one(optional); },
        [&](const KTLTypeVector& vector) { one(vector); },
        [&](const KTLTypeSet& set) { one(set); },
        [&](const KTLTypeXArray& xarray) { one(xarray); },
        [&](const KTLTypeMap& map) {
            references<ThroughKeys>(map.keyType(), atReference);
            references<ThroughKeys>(map.elementType(), atReference);
        },
        [](StrayKTLType) {},
    });
}

} // namespace Korvid::KTLTypeWalk
