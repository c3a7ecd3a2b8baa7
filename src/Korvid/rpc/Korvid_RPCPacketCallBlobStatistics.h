#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBlobStatistics.h"

namespace Korvid {

class RPCPacketCallBlobStatistics final
    : public RPCPacketOf<RPCPacketCallBlobStatistics, "CallBlobStatistics", "fa3cec40-4267-46bf-bf4d-ec3cdf7623d3"> {
public:
    using Reply = RPCPacketReturnBlobStatistics;
};

} // namespace Korvid
