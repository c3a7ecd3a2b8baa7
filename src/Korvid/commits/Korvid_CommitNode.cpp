#include "Korvid_CommitNode.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_ReleaseQueue.h"

#include <algorithm>
#include <unordered_map>

namespace Korvid {

namespace {
const std::string kCommitNodeComponent = "Korvid.CommitNode";
}

CommitNode::CommitNode(Private, std::shared_ptr<CommitHeader>&& header) : _header(std::move(header)) {}

CommitNode::~CommitNode() {
    // Past the first levels the children are queued and freed one after the
    // other, so a straight history of any length frees on a short stack.
    ReleaseQueue<CommitNode>::Scope scope;
    for (auto& child : _children)
        scope.release(child);
}

std::shared_ptr<CommitNode> CommitNode::make(std::shared_ptr<CommitHeader> header) {
    return std::make_shared<CommitNode>(Private(), std::move(header));
}

std::shared_ptr<CommitNode> CommitNode::build(const std::shared_ptr<CommitDatabase>& database) {
    auto root = make(CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "Root", CommitType::Mutations,
                                        CommitId::Invalid(), 0.0));
    std::unordered_map<CommitId, std::shared_ptr<CommitNode>> nodes;
    nodes.emplace(CommitId::Invalid(), root);
    const std::set<CommitId> commitIds = database->commitIds();
    nodes.reserve(commitIds.size() + 1);
    for (const CommitId& commitId : commitIds)
        nodes.emplace(commitId, make(database->commitHeader(commitId)));
    // A parent that is not stored fails the build: a tree that silently
    // left out a line of history would show a wrong one.
    for (const CommitId& commitId : commitIds) {
        const auto& node = nodes.find(commitId)->second;
        const CommitId& parentCommitId = node->header()->parentCommitId();
        const auto parent = nodes.find(parentCommitId);
        if (parent == nodes.end())
            throw CommitErrors::missingCommit(kCommitNodeComponent, parentCommitId, commitId);
        parent->second->_children.push_back(node);
    }
    for (auto& [commitId, node] : nodes)
        std::sort(node->_children.begin(), node->_children.end(),
                  [](const std::shared_ptr<CommitNode>& a, const std::shared_ptr<CommitNode>& b) {
                      return a->header()->timestamp() < b->header()->timestamp();
                  });
    return root;
}

} // namespace Korvid
