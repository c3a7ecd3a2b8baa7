/*
 * Builds and prints the KTL variant type: each representation hands text a different way to print
 * an alternative, and text wraps the results in the variant keyword.
 */
#include "Korvid_KTLTypeVariant.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeVariant::KTLTypeVariant(Private, std::vector<std::shared_ptr<KTLType>> types) : _types(std::move(types)) {}

std::shared_ptr<KTLTypeVariant> KTLTypeVariant::make(std::vector<std::shared_ptr<KTLType>> types) {
    return std::make_shared<KTLTypeVariant>(Private(), std::move(types));
}

template <class Print> std::string KTLTypeVariant::text(const Print& print) const {
    std::vector<std::string> parts;
    parts.reserve(_types.size());
    // Alternatives keep their stored order and are neither sorted nor stripped of duplicates, so
    // two variants with the same alternatives in another order print differently.
    for (const auto& type : _types)
        parts.push_back(print(type));
    return composite(KTLKeywords::variantKeyword, parts);
}

std::string KTLTypeVariant::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeVariant::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeVariant::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
