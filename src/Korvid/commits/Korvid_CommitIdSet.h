#pragma once

#include "Korvid_CommitId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvid {

// The set of commits a walk over history has met: open addressing in one
// array, by the ids' cached hashes. A node per id (as in std::unordered_set)
// costs an allocation and a cache miss per commit, which on a long history
// is most of a walk's time. The invalid id can be held like any other.
class CommitIdSet {
public:
    CommitIdSet();

    // True when the id was not held yet.
    bool insert(const CommitId& commitId);
    bool contains(const CommitId& commitId) const;
    std::size_t size() const { return _size; }

private:
    // The slot holding the id, or the empty slot where it would go.
    std::size_t slotOf(const CommitId& commitId) const;
    void grow();

    // Empty slots hold the invalid id, whose own membership is the flag.
    std::vector<CommitId> _slots;
    bool _holdsInvalid = false;
    std::size_t _size = 0;
};

} // namespace Korvid
