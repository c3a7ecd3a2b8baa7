#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (count=N).
class RPCPacketReturnVectorOfBlobData final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfBlobData, "ReturnVectorOfBlobData",
                               "5097682e-8a87-4410-9c63-1893abba8e96", std::vector<std::shared_ptr<BlobData>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

} // namespace Korvid
