#pragma once

#include "Korvid_CommitId.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Korvid {

class CommitNode;
class CommitNodeGrid;

// A tree of commits laid out on a grid, one cell per commit. Rows are depths
// below the root; columns are lanes: the first child of a node continues its
// parent's lane, and every later child opens the next lane after all lanes
// used so far, in depth-first order, so the lane counter only grows.
class CommitNodeGridBuilder {
    struct Private {
        explicit Private() = default;
    };

public:
    using Nodes = std::unordered_map<CommitId, std::shared_ptr<CommitNodeGrid>>;

    CommitNodeGridBuilder(Private, std::shared_ptr<CommitNodeGrid>&& root, Nodes&& nodes, uint64_t rowMax,
                          uint64_t columnMax);

    // The grid of the tree below rootNode; a depth-first walk on an explicit
    // stack, so a history of any length takes no deeper native stack.
    static std::shared_ptr<CommitNodeGridBuilder> build(const std::shared_ptr<CommitNode>& rootNode);

    const std::shared_ptr<CommitNodeGrid>& root() const { return _root; }
    // Every cell by its commit id (the root cell under the invalid id); of
    // two cells of one id the first placed.
    const Nodes& nodes() const { return _nodes; }
    uint64_t rowMax() const { return _rowMax; }
    uint64_t columnMax() const { return _columnMax; }

private:
    const std::shared_ptr<CommitNodeGrid> _root;
    const Nodes _nodes;
    const uint64_t _rowMax;
    const uint64_t _columnMax;
};

} // namespace Korvid
