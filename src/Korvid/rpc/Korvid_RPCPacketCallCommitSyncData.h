#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnCommitSyncData.h"

namespace Korvid {

// syncData: CallCommitSyncData(count=N).
class RPCPacketCallCommitSyncData final
    : public RPCPacketOf<RPCPacketCallCommitSyncData, "CallCommitSyncData", "17add7d7-e22c-4648-a426-1a60ecd59659",
                         std::set<CommitId>> {
public:
    using Reply = RPCPacketReturnCommitSyncData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<CommitId>& commitIds() const { return field<0>(); }
    std::string representation() const override { return representationCount(commitIds().size()); }
};

} // namespace Korvid
