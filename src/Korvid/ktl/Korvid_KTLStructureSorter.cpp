/*
 * Works out which structures of a set of definitions use each other and lists them with the used
 * ones first. The constructor collects the dependencies once; sorting, lookup and printing then
 * read those maps.
 */
#include "Korvid_KTLStructureSorter.h"

#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDependencyOrder.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLTypeWalk.h"

#include <utility>

namespace Korvid {

KTLStructureSorter::KTLStructureSorter(std::shared_ptr<KTLDefinitions> definitions)
    : _definitions(std::move(definitions)) {
    // This pass must finish before the next one, which looks names up in _structures: a field may
    // use a structure declared further down. emplace keeps the first declaration of a repeated
    // name.
    for (const auto& structure : _definitions->structures)
        _structures.emplace(structure->typeName(), structure);
    for (const auto& structure : _definitions->structures) {
        std::set<TypeName> names;
        // Whatever a reference's domain says, only the names of these structures
        // count; keys name concepts and clubs.
        for (const auto& field : structure->fields())
            KTLTypeWalk::references<false>(field->type(), [&](const KTLTypeReference& reference) {
                // With structures A and B, where A has a vector of B and a reference to a name
                // outside the set, A's dependencies become just {B}. A structure that uses itself
                // is listed too.
                if (_structures.count(reference.typeName()))
                    names.insert(reference.typeName());
            });
        _dependencies.emplace(structure->typeName(), std::move(names));
    }
}

std::vector<std::shared_ptr<KTLStructure>> KTLStructureSorter::sorted() const {
    return KTLDependencyOrder::sorted(_definitions->structures, _structures, _dependencies,
                                      [](const KTLStructure& s) { return s.typeName(); });
}

std::set<TypeName> KTLStructureSorter::dependencies(const TypeName& typeName) const {
    const auto it = _dependencies.find(typeName);
    // An unknown name gives an empty set, just like a structure without dependencies.
    return it == _dependencies.end() ? std::set<TypeName>() : it->second;
}

void KTLStructureSorter::dump() const {
    KTLDependencyOrder::dump(_structures, _dependencies, sorted(), "Ordered structs: ");
}

} // namespace Korvid
