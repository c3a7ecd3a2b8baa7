#pragma once

#include "Korvid_DirectedGraph.h"
#include "Korvid_StringHelper.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvid::KTLDependencyOrder {

// The order of the declaration sorters: the stored declarations numbered in
// stored order (a name keeps its first number), an edge from each dependency
// to its dependent, both walked in key order, then the graph's topological
// order, each node giving the first declaration of its name. A dependency
// that no declaration bears throws std::out_of_range ("map::at").
template <class Key, class Declaration, class NameOf>
std::vector<std::shared_ptr<Declaration>> sorted(const std::vector<std::shared_ptr<Declaration>>& stored,
                                                 const std::map<Key, std::shared_ptr<Declaration>>& first,
                                                 const std::map<Key, std::set<Key>>& dependencies,
                                                 const NameOf& nameOf) {
    std::vector<Key> names;
    names.reserve(stored.size());
    std::map<Key, uint64_t> numbers;
    for (const auto& declaration : stored) {
        numbers.emplace(nameOf(*declaration), names.size());
        names.push_back(nameOf(*declaration));
    }
    DirectedGraph graph(names.size());
    for (const auto& [name, number] : numbers) {
        const auto it = dependencies.find(name);
        if (it == dependencies.end())
            continue;
        for (const Key& dependency : it->second)
            graph.addEdge(numbers.at(dependency), number);
    }
    std::vector<std::shared_ptr<Declaration>> result;
    result.reserve(names.size());
    for (const uint64_t node : graph.topologicalOrder())
        result.push_back(first.at(names[node]));
    return result;
}

// "Dependencies:", one line per entry ("A <- {B, C}"), then `orderedTitle`
// and the order, each line ending with a line feed.
template <class Key, class Declaration>
void dump(const std::map<Key, std::shared_ptr<Declaration>>& first, const std::map<Key, std::set<Key>>& dependencies,
          const std::vector<std::shared_ptr<Declaration>>& order, const std::string& orderedTitle) {
    std::cout << "Dependencies:\n";
    for (const auto& [name, set] : dependencies) {
        std::vector<std::string> texts;
        for (const Key& dependency : set)
            texts.push_back(first.at(dependency)->representation());
        std::cout << first.at(name)->representation() << " <- {" << StringHelper::join(texts, ", ") << "}\n";
    }
    std::vector<std::string> texts;
    for (const auto& declaration : order)
        texts.push_back(declaration->representation());
    std::cout << orderedTitle << StringHelper::join(texts, ", ") << "\n";
}

} // namespace Korvid::KTLDependencyOrder
