#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnBool.h"

namespace Korvid {

// Named "CreateCommitData"; shares the caller's CommitData.
// CreateCommitData(<hex of the header's id>, <label as stored>,...); a
// packet whose data or header came absent shows the name alone.
class RPCPacketCallCreateCommitData final
    : public RPCPacketOf<RPCPacketCallCreateCommitData, "CreateCommitData", "b41eda68-c925-4169-a938-a53af51837d2",
                         std::shared_ptr<CommitData>> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const std::shared_ptr<CommitData>& commitData() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
