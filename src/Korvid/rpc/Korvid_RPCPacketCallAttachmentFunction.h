#pragma once

// A request of the service protocol around attachment functions. Paths,
// types and values travel as blobs encoded beforehand with the connection's
// value codec; trace texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnValue.h"

namespace Korvid {

// Runs one function of an attachment function pool on the caller's documents,
// which the host reaches through the attachment getting and mutating requests
// (RPCPacketCallAttachmentGettingGet, ...) until it answers with
// ReturnValue. The arguments are one vector<any> value, the caller's state not
// among them. Traced by its name alone.
class RPCPacketCallAttachmentFunction final
    : public RPCPacketOf<RPCPacketCallAttachmentFunction, "CallAttachmentFunction",
                         "e3c6b1ea-c35c-4d4e-8554-fc9ff2711abf", UUId, std::string, Blob> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& poolId() const { return field<0>(); }
    const std::string& functionName() const { return field<1>(); }
    const Blob& argumentsBlob() const { return field<2>(); }
};

} // namespace Korvid
