#pragma once

#include "Korvid_Error.h"
#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// The reply that carries an Error from one process to the other, and stands
// in for every reply that failed. Its body is the Error record: the six
// values, the code in 32 bits. ThrowError(<what-text>).
class RPCPacketThrowError final
    : public RPCPacketOf<RPCPacketThrowError, "ThrowError", "896e5f57-3c80-4778-b57b-d7e5b1347644", Error> {
public:
    using RPCPacketOf::RPCPacketOf;
    // A copy of the error carried.
    const Error& error() const { return field<0>(); }
    std::string representation() const override { return representationText(error().what()); }
};

} // namespace Korvid
