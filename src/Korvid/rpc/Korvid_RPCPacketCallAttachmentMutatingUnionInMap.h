#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

class RPCPacketCallAttachmentMutatingUnionInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUnionInMap, "CallAttachmentMutatingUnionInMap",
                                     "9af9664c-668b-4c85-a530-dc2ed84c3482"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
