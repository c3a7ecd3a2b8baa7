#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnSetOfBlobId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfBlobId, "ReturnSetOfBlobId", "c0d3592d-6602-4d2c-ab4c-d26ebd79ced6",
                               std::set<BlobId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
