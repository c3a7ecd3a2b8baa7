#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// null when the store has no such blob.
class RPCPacketReturnBlobInfo final
    : public RPCPacketReturnOf<RPCPacketReturnBlobInfo, "ReturnBlobInfo", "9ae34674-7127-4dc3-9de1-d3ad9f5a3945",
                               std::shared_ptr<BlobInfo>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
