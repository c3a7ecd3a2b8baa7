#pragma once

// The shape of six attachment-mutating requests: a change at a path.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// The six changes at a path (update, the set and map unions and subtractions,
// updateInMap): attachment, key, path, type and value, shown
// (a.RId={a}, k.Id={i}, k.RId={c}, pb=n, tb=n, vb=n).
template <class Derived, RPCPacketText Name, RPCPacketText Kind>
class RPCPacketKeyPathValueOf : public RPCPacketOf<Derived, Name, Kind, UUId, RPCKey, Blob, Blob, Blob> {
    using Base = RPCPacketOf<Derived, Name, Kind, UUId, RPCKey, Blob, Blob, Blob>;

public:
    using Reply = RPCPacketReturnVoid;
    using Base::Base;
    const UUId& attachmentRuntimeId() const { return Base::template field<0>(); }
    const RPCKey& key() const { return Base::template field<1>(); }
    const Blob& pathBlob() const { return Base::template field<2>(); }
    const Blob& typeBlob() const { return Base::template field<3>(); }
    const Blob& valueBlob() const { return Base::template field<4>(); }
    std::string representation() const override {
        return this->representationKeyPathValue(attachmentRuntimeId(), key(), pathBlob(), typeBlob(), valueBlob());
    }
};

} // namespace Korvid
