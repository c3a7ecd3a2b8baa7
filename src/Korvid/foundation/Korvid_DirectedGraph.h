#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {

// A small directed graph over the vertices 0 to n - 1, each with its
// successors in the order the edges were added.
class DirectedGraph {
public:
    explicit DirectedGraph(uint64_t n);

    static std::shared_ptr<DirectedGraph> make(uint64_t n);

    // Raises std::out_of_range unless both vertices are below n.
    void addEdge(uint64_t from, uint64_t to);

    // Reverse post-order of a depth-first search started from each unvisited
    // vertex in increasing number, successors taken in insertion order: in a
    // graph without cycles every vertex comes before those reachable from it.
    std::vector<uint64_t> topologicalOrder() const;

private:
    std::vector<std::vector<uint64_t>> _adjacency;
};

} // namespace Korvid
