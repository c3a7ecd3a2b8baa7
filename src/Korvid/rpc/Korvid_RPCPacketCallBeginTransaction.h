#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// CallBeginTransaction(Deferred), "???" for a mode above 2.
class RPCPacketCallBeginTransaction final
    : public RPCPacketOf<RPCPacketCallBeginTransaction, "CallBeginTransaction", "41ab4790-010a-440b-98ff-b808a97a2797",
                         TransactionMode> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    TransactionMode mode() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
