#include "Korvid_DirectedGraph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Korvid {

DirectedGraph::DirectedGraph(uint64_t n) : _adjacency(n) {}

std::shared_ptr<DirectedGraph> DirectedGraph::make(uint64_t n) { return std::make_shared<DirectedGraph>(n); }

void DirectedGraph::addEdge(uint64_t from, uint64_t to) {
    // A successor past the end would be read out of bounds by the search.
    if (to >= _adjacency.size())
        throw std::out_of_range("DirectedGraph::addEdge: vertex " + std::to_string(to) + " is not below " +
                                std::to_string(_adjacency.size()));
    _adjacency.at(from).push_back(to);
}

std::vector<uint64_t> DirectedGraph::topologicalOrder() const {
    const std::size_t n = _adjacency.size();
    std::vector<bool> visited(n, false);
    std::vector<uint64_t> finished;
    finished.reserve(n);
    // Explicit stack of (vertex, next successor index): graphs of thousands
    // of commits in a chain would overflow the call stack.
    std::vector<std::pair<uint64_t, std::size_t>> stack;
    for (uint64_t root = 0; root < n; ++root) {
        if (visited[root])
            continue;
        visited[root] = true;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [vertex, next] = stack.back();
            const std::vector<uint64_t>& successors = _adjacency[vertex];
            if (next < successors.size()) {
                uint64_t successor = successors[next++];
                if (!visited[successor]) {
                    visited[successor] = true;
                    stack.emplace_back(successor, 0);
                }
            } else {
                finished.push_back(vertex);
                stack.pop_back();
            }
        }
    }
    std::reverse(finished.begin(), finished.end());
    return finished;
}

} // namespace Korvid
