#include "Korvid_CommitNodeGrid.h"

#include "Korvid_CommitHeader.h"
#include "Korvid_ReleaseQueue.h"

namespace Korvid {

CommitNodeGrid::CommitNodeGrid(Private, std::shared_ptr<CommitHeader>&& header, std::weak_ptr<CommitNodeGrid>&& parent,
                               uint64_t row, uint64_t column)
    : _header(std::move(header)), _parent(std::move(parent)), _row(row), _column(column) {}

CommitNodeGrid::~CommitNodeGrid() {
    // Past the first levels the children are queued and freed one after the
    // other, so a straight history of any length frees on a short stack.
    ReleaseQueue<CommitNodeGrid>::Scope scope;
    for (auto& child : _children)
        scope.release(child);
}

std::shared_ptr<CommitNodeGrid> CommitNodeGrid::make(std::shared_ptr<CommitHeader> header,
                                                     std::weak_ptr<CommitNodeGrid> parent, uint64_t row,
                                                     uint64_t column) {
    return std::make_shared<CommitNodeGrid>(Private(), std::move(header), std::move(parent), row, column);
}

const CommitId& CommitNodeGrid::commitId() const { return _header->commitId(); }

} // namespace Korvid
