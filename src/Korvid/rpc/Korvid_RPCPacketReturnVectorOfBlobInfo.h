#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnVectorOfBlobInfo final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfBlobInfo, "ReturnVectorOfBlobInfo",
                               "447db0b9-3307-4c93-b4fd-954e176f7a06", std::vector<std::shared_ptr<BlobInfo>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
