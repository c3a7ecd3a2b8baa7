// The topological order in which commits can be stored one by one, each
// after the commits it names.
#include "Korvid_CommitData.h"

#include "Korvid_DirectedGraph.h"

#include <map>

namespace Korvid {

std::vector<std::shared_ptr<CommitData>> CommitData::sort(const std::vector<std::shared_ptr<CommitData>>& commitDatas) {
    // Vertex 0 is the invalid id, the parent of every first commit; the
    // entries are 1 to n in input order. The first entry of an id wins.
    std::map<CommitId, std::shared_ptr<CommitData>> byId{{CommitId::Invalid(), nullptr}};
    std::map<uint64_t, CommitId> idOfVertex{{0, CommitId::Invalid()}};
    std::map<CommitId, uint64_t> vertexOfId{{CommitId::Invalid(), 0}};
    uint64_t vertex = 0;
    for (const auto& commitData : commitDatas) {
        ++vertex;
        const CommitId& commitId = commitData->header()->commitId();
        byId.emplace(commitId, commitData);
        idOfVertex.emplace(vertex, commitId);
        vertexOfId.emplace(commitId, vertex);
    }
    DirectedGraph graph(commitDatas.size() + 1);
    for (const auto& [commitId, commitData] : byId) {
        if (!commitId.isValid())
            continue;
        const uint64_t to = vertexOfId.at(commitId);
        const CommitHeader& header = *commitData->header();
        graph.addEdge(vertexOfId.at(header.parentCommitId()), to);
        if (header.commitType() != CommitType::Mutations)
            graph.addEdge(vertexOfId.at(header.targetCommitId()), to);
    }
    const std::vector<uint64_t> order = graph.topologicalOrder();
    std::vector<std::shared_ptr<CommitData>> sorted;
    sorted.reserve(order.size());
    for (const uint64_t v : order) {
        const CommitId& commitId = idOfVertex.at(v);
        if (commitId.isValid())
            sorted.push_back(byId.at(commitId));
    }
    return sorted;
}

} // namespace Korvid
