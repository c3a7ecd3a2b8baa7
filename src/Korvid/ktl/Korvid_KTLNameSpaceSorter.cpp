#include "Korvid_KTLNameSpaceSorter.h"

#include "Korvid_DirectedGraph.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLTypeWalk.h"
#include "Korvid_StringHelper.h"

#include <iostream>

namespace Korvid {

void KTLNameSpaceSorter::collect(const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    const auto& definitions = *inspector->definitions();
    for (const NameSpace& nameSpace : inspector->nameSpaces()) {
        std::set<NameSpace> referred;
        const auto refer = [&](const KTLTypeReference& reference) {
            const NameSpace& other = reference.typeName().nameSpace();
            if (!other.isGlobal() && other != nameSpace)
                referred.insert(other);
        };
        for (const auto& declaration : definitions.concepts)
            if (declaration->typeName().nameSpace() == nameSpace && declaration->parent())
                refer(*declaration->parent());
        for (const auto& declaration : definitions.clubs)
            if (declaration->typeName().nameSpace() == nameSpace)
                for (const auto& member : declaration->members())
                    refer(*member);
        for (const auto& declaration : definitions.structures)
            if (declaration->typeName().nameSpace() == nameSpace)
                for (const auto& field : declaration->fields())
                    KTLTypeWalk::references(field->type(), refer);
        _dependencies.emplace(nameSpace, std::move(referred));
    }
}

std::vector<NameSpace> KTLNameSpaceSorter::sorted() const {
    std::vector<NameSpace> nameSpaces;
    std::map<NameSpace, uint64_t> numbers;
    for (const auto& entry : _dependencies) {
        numbers.emplace(entry.first, nameSpaces.size());
        nameSpaces.push_back(entry.first);
    }
    DirectedGraph graph(nameSpaces.size());
    for (const auto& [nameSpace, set] : _dependencies)
        for (const auto& dependency : set)
            graph.addEdge(numbers.at(dependency), numbers.at(nameSpace));
    std::vector<NameSpace> order;
    order.reserve(nameSpaces.size());
    for (const uint64_t node : graph.topologicalOrder())
        order.push_back(nameSpaces[node]);
    return order;
}

void KTLNameSpaceSorter::dump() const {
    std::cout << "Namespace dependencies:\n";
    for (const auto& [nameSpace, set] : _dependencies) {
        std::vector<std::string> names;
        for (const auto& other : set)
            names.push_back(other.name());
        std::cout << nameSpace.name() << " <-- {" << StringHelper::join(names, ", ") << "}\n";
    }
}

} // namespace Korvid
