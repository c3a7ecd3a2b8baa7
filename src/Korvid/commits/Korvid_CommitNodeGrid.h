#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {

class CommitHeader;
class CommitId;
class CommitNodeGridBuilder;

// One commit's cell on the grid: its row (depth below the root, 0 for the
// root cell) and its column (lane). Cells own their children and only point
// back to their parent. Made by CommitNodeGridBuilder, unchanged afterwards.
class CommitNodeGrid {
    struct Private {
        explicit Private() = default;
    };

public:
    using Children = std::vector<std::shared_ptr<CommitNodeGrid>>;

    CommitNodeGrid(Private, std::shared_ptr<CommitHeader>&& header, std::weak_ptr<CommitNodeGrid>&& parent,
                   uint64_t row, uint64_t column);
    // Lets go of the subtree without recursing.
    ~CommitNodeGrid();
    CommitNodeGrid(const CommitNodeGrid&) = delete;
    CommitNodeGrid& operator=(const CommitNodeGrid&) = delete;

    static std::shared_ptr<CommitNodeGrid> make(std::shared_ptr<CommitHeader> header,
                                                std::weak_ptr<CommitNodeGrid> parent, uint64_t row, uint64_t column);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    // Empty for the root cell.
    const std::weak_ptr<CommitNodeGrid>& parent() const { return _parent; }
    uint64_t row() const { return _row; }
    uint64_t column() const { return _column; }
    const Children& children() const { return _children; }
    bool hasChildren() const { return !_children.empty(); }
    uint64_t childCount() const { return _children.size(); }
    const CommitId& commitId() const;

private:
    friend class CommitNodeGridBuilder;

    const std::shared_ptr<CommitHeader> _header;
    const std::weak_ptr<CommitNodeGrid> _parent;
    const uint64_t _row;
    const uint64_t _column;
    Children _children;
};

} // namespace Korvid
