/*
 * Turns a tree of CommitNode into linked cells and an index of them by commit id. Each cell is
 * made before its descendants, since it needs its parent's cell, and is attached through the
 * builder's friend access to the children. The largest row and column are gathered during the same
 * walk, and the finished object only hands out the results.
 */
#include "Korvid_CommitNodeGridBuilder.h"

#include "Korvid_CommitHeader.h"
#include "Korvid_CommitNode.h"
#include "Korvid_CommitNodeGrid.h"
#include "Korvid_ContainerErrors.h"

#include <algorithm>
#include <vector>

namespace Korvid {

CommitNodeGridBuilder::CommitNodeGridBuilder(Private, std::shared_ptr<CommitNodeGrid>&& root, Nodes&& nodes,
                                             uint64_t rowMax, uint64_t columnMax)
    : _root(std::move(root)), _nodes(std::move(nodes)), _rowMax(rowMax), _columnMax(columnMax) {}

std::shared_ptr<CommitNodeGridBuilder> CommitNodeGridBuilder::build(const std::shared_ptr<CommitNode>& rootNode) {
    if (!rootNode)
        throw ContainerErrors::unexpectedNullValue("Korvid.CommitNodeGridBuilder", "build");
    uint64_t column = 0, rowMax = 0, columnMax = 0;
    Nodes nodes;
    auto root = CommitNodeGrid::make(rootNode->header(), {}, 0, column);
    nodes.emplace(root->commitId(), root);

    // A node whose children are being placed: the next child to place and
    // the row its children take.
    struct Frame {
        // Raw pointers suffice: rootNode keeps the nodes alive and root, through its children, the
        // cells.
        const CommitNode* node;
        CommitNodeGrid* cell;
        std::weak_ptr<CommitNodeGrid> weakCell;
        uint64_t row;
        std::size_t next;
    };
    std::vector<Frame> stack{{rootNode.get(), root.get(), root, 1, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.node->children().size()) {
            stack.pop_back();
            continue;
        }
        // An earlier sibling's whole subtree is placed by now, so the counter is past its lanes.
        // With root children A, B and A's children C, D: A and C get 0, D 1, B 2.
        if (frame.next != 0)
            ++column;
        const CommitNode* child = frame.node->children()[frame.next++].get();
        const uint64_t row = frame.row;
        auto cell = CommitNodeGrid::make(child->header(), frame.weakCell, row, column);
        // A repeated id leaves the map as it is, yet its cell still joins the tree below.
        nodes.emplace(cell->commitId(), cell);
        rowMax = std::max(rowMax, row);
        columnMax = std::max(columnMax, column);
        frame.cell->_children.push_back(cell);
        // The frame reference is not used past this point: the push may move it.
        stack.push_back({child, cell.get(), cell, row + 1, 0});
    }
    return std::make_shared<CommitNodeGridBuilder>(Private(), std::move(root), std::move(nodes), rowMax, columnMax);
}

} // namespace Korvid
