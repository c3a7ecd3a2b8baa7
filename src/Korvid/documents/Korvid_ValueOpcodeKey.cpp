/*
 * Builds, hashes and compares the three-id key of an opcode. The constructor folds the ids into a
 * stored hash, while equality and ordering go by the ids themselves, so two keys whose hashes
 * collide still count as different.
 */
#include "Korvid_ValueOpcodeKey.h"

namespace Korvid {

namespace {

constexpr uint64_t kGolden = 0x9e3779b97f4a7c15ull;

// Depends on the order of its arguments, so the same ids in other roles generally hash
// differently. The unsigned sums wrap on overflow, which is well defined.
uint64_t mixed(uint64_t h, uint64_t next) { return h ^ ((h >> 2) + (h << 6) + next + kGolden); }

} // namespace

ValueOpcodeKey::ValueOpcodeKey(const UUId& attachmentRuntimeId, const UUId& instanceId, const UUId& conceptRuntimeId)
    : _attachmentRuntimeId(attachmentRuntimeId), _instanceId(instanceId), _conceptRuntimeId(conceptRuntimeId),
      _hash(combinedHash(attachmentRuntimeId, instanceId, conceptRuntimeId)) {}

bool ValueOpcodeKey::operator==(const ValueOpcodeKey& other) const {
    return _instanceId == other._instanceId && _attachmentRuntimeId == other._attachmentRuntimeId &&
           _conceptRuntimeId == other._conceptRuntimeId;
}

// Falls through to the next id only on a tie, so neither key is less exactly when operator==
// holds.
bool ValueOpcodeKey::operator<(const ValueOpcodeKey& other) const {
    if (_instanceId != other._instanceId)
        return _instanceId < other._instanceId;
    if (_attachmentRuntimeId != other._attachmentRuntimeId)
        return _attachmentRuntimeId < other._attachmentRuntimeId;
    return _conceptRuntimeId < other._conceptRuntimeId;
}

uint64_t ValueOpcodeKey::combinedHash(const UUId& attachmentRuntimeId, const UUId& instanceId,
                                      const UUId& conceptRuntimeId) {
    uint64_t h = attachmentRuntimeId.hash();
    h = mixed(h, instanceId.hash());
    h = mixed(h, conceptRuntimeId.hash());
    return h;
}

} // namespace Korvid
