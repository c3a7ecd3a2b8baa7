#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

class RPCPacketCallAttachmentMutatingUpdateInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUpdateInMap, "CallAttachmentMutatingUpdateInMap",
                                     "1abfb778-b6d0-47cf-8a26-5741b4d13513"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
