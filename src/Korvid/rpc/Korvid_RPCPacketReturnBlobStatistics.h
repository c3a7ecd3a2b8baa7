#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

class RPCPacketReturnBlobStatistics final
    : public RPCPacketReturnOf<RPCPacketReturnBlobStatistics, "ReturnBlobStatistics",
                               "0601d135-c3d8-485c-9db9-83a588286b49", std::shared_ptr<BlobStatistics>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
