#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketKeyPathValueOf.h"

namespace Korvid {

// update; the class name lacks "Call", the packet name does not.
class RPCPacketAttachmentMutatingUpdate final
    : public RPCPacketKeyPathValueOf<RPCPacketAttachmentMutatingUpdate, "CallAttachmentMutatingUpdate",
                                     "9cf2e99b-134d-41b5-9277-3dd8720458fe"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

} // namespace Korvid
