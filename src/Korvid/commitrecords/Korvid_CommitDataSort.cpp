// The topological order in which commits can be stored one by one, each
// after the commits it names.
#include "Korvid_CommitData.h"

#include "Korvid_CommitDataErrors.h"
#include "Korvid_DirectedGraph.h"

#include <algorithm>
#include <cstring>

namespace Korvid {

namespace {

const std::string kCommitDataComponent = "Korvid.CommitData";

// One entry of the by-id index. The first eight bytes of the id, read big
// endian, order entries as the ids do and settle almost every comparison
// without comparing the ids' bytes.
struct Entry {
    uint64_t prefix;
    CommitId commitId;
    uint64_t vertex;
};

uint64_t prefixOf(const CommitId& commitId) {
    uint64_t prefix = 0;
    for (int i = 0; i < 8; ++i)
        prefix = (prefix << 8) | commitId.data()[i];
    return prefix;
}

// The by-id index: each id once with its first vertex, in ascending id
// order, in one array. With a table of the same entries by hash for the
// lookups, a long history's index stays in the processor's caches, where
// the nodes of ordered maps (and the probes of a binary search) would not.
using Index = std::vector<Entry>;

class Lookup {
public:
    explicit Lookup(const Index& index) : _index(index) {
        std::size_t slots = 16;
        while (slots < 2 * index.size())
            slots *= 2;
        _slots.assign(slots, kEmpty);
        for (std::size_t i = 0; i < index.size(); ++i)
            _slots[slotOf(index[i].commitId)] = i;
    }

    // The first vertex of an id that `neededBy` names as its parent or
    // target; 0 for the invalid id. One the input lacks has no vertex to
    // take an edge from.
    uint64_t vertexOf(const CommitId& commitId, const CommitId& neededBy) const {
        if (!commitId.isValid())
            return 0;
        const std::size_t at = _slots[slotOf(commitId)];
        if (at == kEmpty)
            throw CommitDataErrors::missingCommit(kCommitDataComponent, commitId, neededBy);
        return _index[at].vertex;
    }
    // The first vertex of an id of the input.
    uint64_t vertexOf(const CommitId& commitId) const { return _index[_slots[slotOf(commitId)]].vertex; }

private:
    static constexpr std::size_t kEmpty = ~std::size_t(0);

    std::size_t slotOf(const CommitId& commitId) const {
        const std::size_t mask = _slots.size() - 1;
        const uint64_t prefix = prefixOf(commitId);
        std::size_t slot = static_cast<std::size_t>(commitId.hash()) & mask;
        while (_slots[slot] != kEmpty &&
               (_index[_slots[slot]].prefix != prefix || _index[_slots[slot]].commitId != commitId))
            slot = (slot + 1) & mask;
        return slot;
    }

    const Index& _index;
    std::vector<std::size_t> _slots;
};

} // namespace

std::vector<std::shared_ptr<CommitData>> CommitData::sort(const std::vector<std::shared_ptr<CommitData>>& commitDatas) {
    // Vertex 0 is the invalid id, the parent of every first commit; the
    // entries are 1 to n in input order. The first entry of an id wins.
    // What each entry names, read once in input order, the order in which
    // the records lie in memory.
    struct Row {
        CommitId commitId;
        CommitId parent;
        CommitId target;
        bool mutations;
        // The entry's own vertex when it is the first of its id, else 0.
        uint64_t first;
    };
    std::vector<Row> rows;
    rows.reserve(commitDatas.size());
    Index index;
    index.reserve(commitDatas.size());
    for (uint64_t vertex = 1; vertex <= commitDatas.size(); ++vertex) {
        const CommitHeader& header = *commitDatas[vertex - 1]->header();
        rows.push_back(Row{header.commitId(), header.parentCommitId(), header.targetCommitId(),
                           header.commitType() == CommitType::Mutations, 0});
        if (header.commitId().isValid())
            index.push_back(Entry{prefixOf(header.commitId()), header.commitId(), vertex});
    }
    std::sort(index.begin(), index.end(), [](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = std::memcmp(a.commitId.data(), b.commitId.data(), 20);
        return order != 0 ? order < 0 : a.vertex < b.vertex;
    });
    index.erase(std::unique(index.begin(), index.end(),
                            [](const Entry& a, const Entry& b) { return a.commitId == b.commitId; }),
                index.end());

    const Lookup lookup(index);
    // Edges from what must come first, in ascending id order of the follower.
    DirectedGraph graph(commitDatas.size() + 1);
    for (const Entry& entry : index) {
        Row& row = rows[entry.vertex - 1];
        row.first = entry.vertex;
        graph.addEdge(lookup.vertexOf(row.parent, row.commitId), entry.vertex);
        if (!row.mutations)
            graph.addEdge(lookup.vertexOf(row.target, row.commitId), entry.vertex);
    }
    const std::vector<uint64_t> order = graph.topologicalOrder();
    std::vector<std::shared_ptr<CommitData>> sorted;
    sorted.reserve(order.size());
    for (const uint64_t vertex : order) {
        if (vertex == 0)
            continue;
        // A repeated id stands for its first entry.
        const Row& row = rows[vertex - 1];
        if (row.commitId.isValid())
            sorted.push_back(commitDatas[(row.first != 0 ? row.first : lookup.vertexOf(row.commitId)) - 1]);
    }
    return sorted;
}

} // namespace Korvid
