#pragma once

// A request that prepares a database connection.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// Selects the database of every later request.
// CallSetDatabase(<name as held>), "()" for an empty name.
class RPCPacketCallSetDatabase final : public RPCPacketOf<RPCPacketCallSetDatabase, "CallSetDatabase",
                                                          "f1a042e0-bbbd-47be-ab91-c8ed70ccc9fe", std::string> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const std::string& databaseName() const { return field<0>(); }
    std::string representation() const override { return representationText(databaseName()); }
};

} // namespace Korvid
