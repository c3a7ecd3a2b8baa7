/*
 * Pins down the exact vertex order that a directed graph returns, not just that it respects the
 * edges. The expected values are those of a depth-first search started from vertices 0 to n - 1 in
 * turn, following edges in the order they were added, with the finishing order reversed. Further
 * tests cover cycles, repeated calls, refused vertex numbers and a very long chain.
 */
#include "Korvid_DirectedGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using Order = std::vector<uint64_t>;
using Edges = std::vector<std::pair<uint64_t, uint64_t>>;

// Adds the edges in list order, which matters: the search follows them in that order, so swapping
// two edges can change the result.
Order orderOf(uint64_t n, const Edges& edges) {
    auto graph = DirectedGraph::make(n);
    for (const auto& [from, to] : edges)
        graph->addEdge(from, to);
    return graph->topologicalOrder();
}

} // namespace

TEST(DirectedGraph, ReversePostOrderOfTheSearch) {
    // Commit histories as the commit sorter builds them: vertex 0 is the
    // virtual root, a = 1, b = 2, c = 3, d = 4, followers added in id order.
    const struct {
        const char* what;
        uint64_t n;
        Edges edges;
        // Worked example for the last row: the search from 0 finishes 1, then 0. The search from 2
        // finds 1 already visited, finishes 3, then 2. Reversed, 1 0 3 2 becomes 2 3 0 1, which
        // still puts 2 before 1.
        Order expected;
    } cases[] = {
        {"no vertex", 0, {}, {}},
        {"no edge: the last root finishes last", 3, {}, {2, 1, 0}},
        {"chain a <- b <- c", 4, {{0, 1}, {1, 2}, {2, 3}}, {0, 1, 2, 3}},
        {"chain with edges added out of order", 4, {{2, 3}, {0, 1}, {1, 2}}, {0, 1, 2, 3}},
        {"root a with children b and c", 4, {{0, 1}, {1, 2}, {1, 3}}, {0, 1, 3, 2}},
        {"merge d of b and c", 5, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 4}}, {0, 1, 3, 2, 4}},
        {"insertion order decides ties", 3, {{0, 2}, {0, 1}}, {0, 1, 2}},
        {"a later root that reaches an earlier vertex comes first", 3, {{2, 0}}, {2, 1, 0}},
        {"a second search reaches into the first", 4, {{0, 1}, {2, 1}, {2, 3}}, {2, 3, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderOf(c.n, c.edges), c.expected) << c.what;
}

TEST(DirectedGraph, EveryVertexOnceEvenWithCycles) {
    const struct {
        const char* what;
        uint64_t n;
        Edges edges;
    } cases[] = {
        {"self loop", 2, {{0, 0}, {0, 1}}},
        {"cycle", 3, {{0, 1}, {1, 2}, {2, 0}}},
        {"repeated edge", 3, {{0, 1}, {0, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        Order order = orderOf(c.n, c.edges);
        // A cycle has no order that satisfies all its edges, so the position of the vertices is
        // discarded. After sorting, a missing or doubled vertex shows up as a difference from 0,
        // 1, ... n - 1.
        std::sort(order.begin(), order.end());
        Order all(c.n);
        for (uint64_t i = 0; i < c.n; ++i)
            all[i] = i;
        EXPECT_EQ(order, all) << c.what;
    }
}

TEST(DirectedGraph, OrderIsRepeatable) {
    auto graph = DirectedGraph::make(5);
    graph->addEdge(3, 1);
    graph->addEdge(0, 4);
    graph->addEdge(4, 1);
    Order first = graph->topologicalOrder();
    // A second call must start from clean visit marks; marks left by the first would make it skip
    // vertices.
    EXPECT_EQ(graph->topologicalOrder(), first);
    // From 0 the search finishes 1, 4, 0, then come 2 and 3, and the reverse is 3 2 0 4 1. The
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(first, (Order{3, 2, 0, 4, 1}));
}

TEST(DirectedGraph, EdgesOutsideTheGraphAreRefused) {
    auto graph = DirectedGraph::make(3);
    EXPECT_THROW(graph->addEdge(3, 0), std::out_of_range);
    EXPECT_THROW(graph->addEdge(0, 3), std::out_of_range);
    // The largest value catches a bounds check written as from + 1 > n, where the sum wraps round
    // to 0 and passes.
    EXPECT_THROW(graph->addEdge(UINT64_MAX, 0), std::out_of_range);
    EXPECT_THROW(DirectedGraph::make(0)->addEdge(0, 0), std::out_of_range);
    // A refused edge leaves the graph as it was.
    EXPECT_EQ(graph->topologicalOrder(), (Order{2, 1, 0}));
}

TEST(DirectedGraph, LongChainsNeedNoDeepCallStack) {
    // A recursive search would need one nested call per vertex, 200,000 deep here, and could
    // exhaust the stack.
    const uint64_t n = 200000;
    auto graph = DirectedGraph::make(n);
    // Added back to front so that the search from 0 walks the whole chain.
    for (uint64_t i = n - 1; i > 0; --i)
        graph->addEdge(i - 1, i);
    Order order = graph->topologicalOrder();
    // The size has to be right before the loop below indexes up to n - 1.
    ASSERT_EQ(order.size(), n);
    for (uint64_t i = 0; i < n; ++i)
        ASSERT_EQ(order[i], i);
}

} // namespace KORVID_UNITY_ID
