/*
 * Indexes the concepts by name and by parent at construction, then leaves the ordering to
 * KTLDependencyOrder. Concepts added to the definitions later are not in the two maps, so a sorter
 * should be made once they are complete.
 */
#include "Korvid_KTLConceptSorter.h"

#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDependencyOrder.h"

#include <utility>

namespace Korvid {

KTLConceptSorter::KTLConceptSorter(std::shared_ptr<KTLDefinitions> definitions) : _definitions(std::move(definitions)) {
    for (const auto& declaration : _definitions->concepts)
        _concepts.emplace(declaration->typeName(), declaration);
    for (const auto& declaration : _definitions->concepts) {
        std::set<TypeName> names;
        if (declaration->parent())
            names.insert(declaration->parent()->typeName());
        // A concept without a parent still gets an entry, with an empty set. For a repeated name,
        // emplace keeps the first entry.
        _dependencies.emplace(declaration->typeName(), std::move(names));
    }
}

std::vector<std::shared_ptr<KTLConcept>> KTLConceptSorter::sorted() const {
    return KTLDependencyOrder::sorted(_definitions->concepts, _concepts, _dependencies,
                                      [](const KTLConcept& c) { return c.typeName(); });
}

// An unknown name and a concept without a parent both give an empty set.
std::set<TypeName> KTLConceptSorter::dependencies(const TypeName& typeName) const {
    const auto it = _dependencies.find(typeName);
    return it == _dependencies.end() ? std::set<TypeName>() : it->second;
}

// Sorts as part of printing, so it throws wherever sorted does.
void KTLConceptSorter::dump() const {
    KTLDependencyOrder::dump(_concepts, _dependencies, sorted(), "Ordered concepts: ");
}

} // namespace Korvid
