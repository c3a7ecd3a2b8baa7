#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class CommitDatabase;
class CommitHeader;

// One commit in the tree a user interface draws: the commit and the commits
// whose parent it is, oldest first. A Merge commit hangs under its parent
// only; its header names the commit it merges in. The tree's root stands for
// no stored commit: invalid ids, the label "Root", type Mutations and time 0.
class CommitNode {
    struct Private {
        explicit Private() = default;
    };

public:
    using Children = std::vector<std::shared_ptr<CommitNode>>;

    CommitNode(Private, std::shared_ptr<CommitHeader>&& header);
    // Lets go of the subtree without recursing: a straight history nests
    // nodes as deep as it is long.
    ~CommitNode();
    CommitNode(const CommitNode&) = delete;
    CommitNode& operator=(const CommitNode&) = delete;

    static std::shared_ptr<CommitNode> make(std::shared_ptr<CommitHeader> header);
    // The root of every commit of the database, each under its parent, the
    // children of a node by timestamp (equal times in no defined order). A
    // parent that is neither invalid nor stored raises CommitErrors 0, naming
    // it and its child.
    static std::shared_ptr<CommitNode> build(const std::shared_ptr<CommitDatabase>& database);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const Children& children() const { return _children; }

private:
    const std::shared_ptr<CommitHeader> _header;
    Children _children;
};

} // namespace Korvid
