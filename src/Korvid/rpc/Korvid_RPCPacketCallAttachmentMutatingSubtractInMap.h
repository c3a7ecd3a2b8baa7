#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

class RPCPacketCallAttachmentMutatingSubtractInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingSubtractInMap,
                                     "CallAttachmentMutatingSubtractInMap", "bf1f16fd-7f5f-4aba-979c-73f954e607b8"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
