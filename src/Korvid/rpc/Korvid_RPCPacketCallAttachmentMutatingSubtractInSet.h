#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

class RPCPacketCallAttachmentMutatingSubtractInSet final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingSubtractInSet,
                                     "CallAttachmentMutatingSubtractInSet", "de9b4573-952b-400e-a611-a47e15ef0f58"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
