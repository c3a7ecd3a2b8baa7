#pragma once

#include "Korvid_UUId.h"

#include <cstddef>
#include <cstdint>

namespace Korvid {

// Names the document an opcode mutates: the attachment, the key's instance
// and the key's concept. Only an identifier: nothing is looked up. The hash
// is computed once from the three ids, so equal keys hash alike however they
// were built.
class ValueOpcodeKey {
public:
    ValueOpcodeKey(const UUId& attachmentRuntimeId, const UUId& instanceId, const UUId& conceptRuntimeId);

    const UUId& attachmentRuntimeId() const { return _attachmentRuntimeId; }
    const UUId& instanceId() const { return _instanceId; }
    const UUId& conceptRuntimeId() const { return _conceptRuntimeId; }
    uint64_t hash() const { return _hash; }

    // The three ids; the hash follows from them.
    bool operator==(const ValueOpcodeKey& other) const;
    bool operator!=(const ValueOpcodeKey& other) const { return !(*this == other); }
    // Instance first, then attachment, then concept: the keys of one
    // instance sort together.
    bool operator<(const ValueOpcodeKey& other) const;
    bool operator>(const ValueOpcodeKey& other) const { return other < *this; }
    bool operator<=(const ValueOpcodeKey& other) const { return !(other < *this); }
    bool operator>=(const ValueOpcodeKey& other) const { return !(*this < other); }

    static uint64_t combinedHash(const UUId& attachmentRuntimeId, const UUId& instanceId, const UUId& conceptRuntimeId);

private:
    UUId _attachmentRuntimeId;
    UUId _instanceId;
    UUId _conceptRuntimeId;
    uint64_t _hash;
};

} // namespace Korvid

template <>
struct std::hash<Korvid::ValueOpcodeKey> {
    std::size_t operator()(const Korvid::ValueOpcodeKey& key) const noexcept { return key.hash(); }
};
