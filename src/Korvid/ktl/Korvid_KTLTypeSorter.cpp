/*
 * Finds the declarations that type expressions depend on and puts them in dependency order.
 * Collecting walks each type, follows every declared name through the inspector into its
 * definition, and records the names met. Sorting then looks up the direct dependencies of the
 * recorded names in the definitions, numbers the names, and lets a directed graph order them.
 * Collected names and dependencies stay in the object between calls, so collect may be called
 * several times before sorted, or again after it.
 */
#include "Korvid_KTLTypeSorter.h"

#include "Korvid_DirectedGraph.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLTypeWalk.h"
#include "Korvid_StringHelper.h"

#include <iostream>
#include <utility>

namespace Korvid {

namespace {

// Any, Primitive and AnyConcept have no declaration to order, so they are leaves for both the walk
// and the sort.
bool namesADeclaration(KTLTypeReferenceDomain domain) {
    return domain == KTLTypeReferenceDomain::Concept || domain == KTLTypeReferenceDomain::Club ||
           domain == KTLTypeReferenceDomain::Enumeration || domain == KTLTypeReferenceDomain::Structure;
}

std::string joined(const std::set<TypeName>& names) {
    std::vector<std::string> texts;
    for (const auto& name : names)
        texts.push_back(name.representation());
    return StringHelper::join(texts, ", ");
}

} // namespace

KTLTypeSorter::KTLTypeSorter(std::shared_ptr<KTLDefinitionsInspector> inspector) : _inspector(std::move(inspector)) {}

void KTLTypeSorter::collect(const std::shared_ptr<KTLType>& type) { walk(type); }

void KTLTypeSorter::walk(const std::shared_ptr<KTLType>& type) {
    KTLTypeWalk::references(type, [this](const KTLTypeReference& reference) {
        if (!namesADeclaration(reference.domain()))
            return;
        const TypeName& name = reference.typeName();
        // Inserting before the definition is opened is what ends a cycle: a structure reached
        // again through its own fields stops here.
        if (!_collected.insert(name).second)
            return;
        switch (reference.domain()) {
        case KTLTypeReferenceDomain::Concept:
            // Only the direct parent is walked; its own reference then leads to the next ancestor,
            // up to a concept with no parent.
            if (const auto& parent = _inspector->checkConcept(name)->parent())
                walk(parent);
            break;
        case KTLTypeReferenceDomain::Club:
            for (const auto& member : _inspector->checkClub(name)->members())
                walk(member);
            break;
        case KTLTypeReferenceDomain::Structure:
            for (const auto& field : _inspector->checkStructure(name)->fields())
                walk(field->type());
            break;
        // An enumeration refers to no other type. It is recorded without asking the inspector, so
        // an undeclared one is not noticed during the walk.
        default: break;
        }
    });
}

std::vector<TypeName> KTLTypeSorter::sorted() {
    if (!_collected.empty()) {
        const auto& definitions = *_inspector->definitions();
        // Enters a name once, and only if it was collected. Entries from an earlier call are kept,
        // so a repeated sort adds just the names collected since.
        const auto enter = [this](const TypeName& name, auto&& fill) {
            if (!_collected.count(name) || _dependencies.count(name))
                return;
            std::set<TypeName> names;
            fill(names);
            // The entry is stored only after fill has returned, so a throw while filling leaves no
            // partial set behind.
            _dependencies.emplace(name, std::move(names));
        };
        for (const auto& declaration : definitions.concepts)
            enter(declaration->typeName(), [&](std::set<TypeName>& names) {
                if (declaration->parent())
                    names.insert(declaration->parent()->typeName());
            });
        for (const auto& declaration : definitions.clubs)
            enter(declaration->typeName(), [&](std::set<TypeName>& names) {
                for (const auto& member : declaration->members())
                    names.insert(member->typeName());
            });
        for (const auto& declaration : definitions.enumerations)
            enter(declaration->typeName(), [](std::set<TypeName>&) {});
        for (const auto& declaration : definitions.structures)
            enter(declaration->typeName(), [&](std::set<TypeName>& names) {
                // A field type may nest references inside composites, so it is walked; parents and
                // club members are references already and give their name directly.
                for (const auto& field : declaration->fields())
                    KTLTypeWalk::references(field->type(), [&](const KTLTypeReference& reference) {
                        if (namesADeclaration(reference.domain()))
                            names.insert(reference.typeName());
                    });
            });
    }
    std::vector<TypeName> names;
    std::map<TypeName, uint64_t> numbers;
    for (const auto& entry : _dependencies) {
        // The number is taken before the name is pushed, so it equals the name's index in names,
        // which the last loop relies on to get back from node to name.
        numbers.emplace(entry.first, names.size());
        names.push_back(entry.first);
    }
    DirectedGraph graph(names.size());
    // Edges run from dependency to dependent. If structure S has a field of enumeration E and E
    // gets number 0 and S number 1, the edge is 0 to 1 and E is listed before S.
    for (const auto& [name, set] : _dependencies)
        for (const auto& dependency : set)
            graph.addEdge(numbers.at(dependency), numbers.at(name));
    std::vector<TypeName> order;
    order.reserve(names.size());
    for (const uint64_t node : graph.topologicalOrder())
        order.push_back(names[node]);
    return order;
}

void KTLTypeSorter::dump() {
    std::cout << "Dependencies:";
    for (const auto& [name, set] : _dependencies)
        std::cout << name.representation() << " <- {" << joined(set) << "}\n";
    const auto order = sorted();
    std::vector<std::string> texts;
    for (const auto& name : order)
        texts.push_back(name.representation());
    std::cout << "Ordered types: " << StringHelper::join(texts, ", ") << "\n";
}

} // namespace Korvid
