#pragma once

// A request that measures a commit database connection, answered without
// the database.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnOptionalBlob.h"

namespace Korvid {

// `size` zero bytes from the server, in the reply's optional blob.
// CallDownloadData(size=N).
class RPCPacketCallDownloadData final : public RPCPacketOf<RPCPacketCallDownloadData, "CallDownloadData",
                                                           "20d3e400-612d-48bf-a929-a1d3c24d6f2c", uint64_t> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    uint64_t size() const { return field<0>(); }
    std::string representation() const override { return representationSize(size()); }
};

} // namespace Korvid
