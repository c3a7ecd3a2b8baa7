#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (size=N).
class RPCPacketReturnBlob final
    : public RPCPacketReturnOf<RPCPacketReturnBlob, "ReturnBlob", "64656673-ea6e-4273-9f2b-1b698302b8b6", Blob> {
    using RPCPacketReturnOf::RPCPacketReturnOf;

public:
    // The body's bytes before the blob's own: its token and 8-byte length.
    static constexpr uint64_t encodedBlobStart = 9;
};

} // namespace Korvid
