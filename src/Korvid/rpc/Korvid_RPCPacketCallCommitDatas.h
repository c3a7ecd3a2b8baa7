#pragma once

// A request of an operation only the commit database interface has; the
// comment before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVectorOfCommitData.h"

namespace Korvid {

// CallCommitDatas(count=N).
class RPCPacketCallCommitDatas final : public RPCPacketOf<RPCPacketCallCommitDatas, "CallCommitDatas",
                                                          "51a9841a-ea15-4c9a-921f-e20b8cc037f0", std::set<CommitId>> {
public:
    using Reply = RPCPacketReturnVectorOfCommitData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<CommitId>& commitIds() const { return field<0>(); }
    std::string representation() const override { return representationCount(commitIds().size()); }
};

} // namespace Korvid
