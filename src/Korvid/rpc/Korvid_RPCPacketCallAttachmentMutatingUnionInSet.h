#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

class RPCPacketCallAttachmentMutatingUnionInSet final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUnionInSet, "CallAttachmentMutatingUnionInSet",
                                     "b44f139b-a893-4e19-9cc9-7e126818bcd2"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
