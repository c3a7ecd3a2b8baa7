#pragma once

// A reply: one class per result type (not per operation), holding its result
// in `value` and shown by its type (RPCPacketReturnOf). The comment before the
// class gives its text after the name, or says why it has none.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (size=N) or (nil).
class RPCPacketReturnOptionalBlob final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalBlob, "ReturnOptionalBlob",
                               "e4d771f5-7227-45fb-9e8e-10aa0822052d", std::optional<Blob>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;

public:
    // The body's bytes before the blob's own: the presence flag's token and
    // byte, then the blob's token and 8-byte length.
    static constexpr uint64_t encodedBlobStart = 11;
};

} // namespace Korvid
