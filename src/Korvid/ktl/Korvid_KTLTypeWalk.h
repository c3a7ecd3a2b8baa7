#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"

#include <memory>

namespace Korvid::KTLTypeWalk {

// Calls `atReference` for every reference of `type` met through tuples,
// variants, optionals, vectors, sets, xarrays, maps (key, then element) and,
// when `ThroughKeys`, keys, in written order; vecs and mats hold only
// numbers and are skipped.
template <bool ThroughKeys = true, class AtReference>
void references(const std::shared_ptr<KTLType>& type, const AtReference& atReference) {
    const KTLType* t = type.get();
    if (const auto* reference = dynamic_cast<const KTLTypeReference*>(t)) {
        atReference(*reference);
    } else if (const auto* key = dynamic_cast<const KTLTypeKey*>(t)) {
        if constexpr (ThroughKeys)
            atReference(*key->elementType());
    } else if (const auto* tuple = dynamic_cast<const KTLTypeTuple*>(t)) {
        for (const auto& member : tuple->types())
            references<ThroughKeys>(member, atReference);
    } else if (const auto* variant = dynamic_cast<const KTLTypeVariant*>(t)) {
        for (const auto& member : variant->types())
            references<ThroughKeys>(member, atReference);
    } else if (const auto* optional = dynamic_cast<const KTLTypeOptional*>(t)) {
        references<ThroughKeys>(optional->elementType(), atReference);
    } else if (const auto* vector = dynamic_cast<const KTLTypeVector*>(t)) {
        references<ThroughKeys>(vector->elementType(), atReference);
    } else if (const auto* set = dynamic_cast<const KTLTypeSet*>(t)) {
        references<ThroughKeys>(set->elementType(), atReference);
    } else if (const auto* xarray = dynamic_cast<const KTLTypeXArray*>(t)) {
        references<ThroughKeys>(xarray->elementType(), atReference);
    } else if (const auto* map = dynamic_cast<const KTLTypeMap*>(t)) {
        references<ThroughKeys>(map->keyType(), atReference);
        references<ThroughKeys>(map->elementType(), atReference);
    }
}

} // namespace Korvid::KTLTypeWalk
