/*
 * Keeps ids in one array with linear probing; contains and insert both search through slotOf, and
 * a flag stands in for the invalid id, which marks empty slots.
 */
#include "Korvid_CommitIdSet.h"

#include <utility>

namespace Korvid {

namespace {
// Must be a power of two: slotOf uses the size less one as a mask, and grow only doubles.
constexpr std::size_t kInitialSlots = 64;
}

CommitIdSet::CommitIdSet() : _slots(kInitialSlots, CommitId::Invalid()) {}

// Needs a valid id, and at least one empty slot for an absent id's probe to end.
std::size_t CommitIdSet::slotOf(const CommitId& commitId) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(commitId.hash()) & mask;
    while (_slots[slot] != commitId && _slots[slot].isValid())
        slot = (slot + 1) & mask;
    return slot;
}

bool CommitIdSet::contains(const CommitId& commitId) const {
    if (!commitId.isValid())
        return _holdsInvalid;
    return _slots[slotOf(commitId)].isValid();
}

bool CommitIdSet::insert(const CommitId& commitId) {
    if (!commitId.isValid()) {
        if (_holdsInvalid)
            return false;
        _holdsInvalid = true;
        ++_size;
        return true;
    }
    std::size_t slot = slotOf(commitId);
    if (_slots[slot].isValid())
        return false;
    // At most half full, so that probes stay short.
    if (2 * (_size + 1) > _slots.size()) {
        // With 64 slots and 32 valid ids held, 2 * 33 exceeds 64 and the array doubles to 128; the
        // mask changes with it, so the slot is sought again.
        grow();
        slot = slotOf(commitId);
    }
    _slots[slot] = commitId;
    ++_size;
    return true;
}

void CommitIdSet::grow() {
    // Copies of the invalid id: a default-made id would hash its zeros anew
    // for every slot.
    std::vector<CommitId> old(2 * _slots.size(), CommitId::Invalid());
    std::swap(old, _slots);
    for (const CommitId& commitId : old)
        if (commitId.isValid())
            _slots[slotOf(commitId)] = commitId;
}

} // namespace Korvid
