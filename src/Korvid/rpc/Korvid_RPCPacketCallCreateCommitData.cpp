// The trace text of RPCPacketCallCreateCommitData: the commit's id and label, or the name alone.
#include "Korvid_RPCPacketCallCreateCommitData.h"

#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"

namespace Korvid {

// A trace line is written for every request, a hostile one too: nothing
// absent is looked into.
std::string RPCPacketCallCreateCommitData::representation() const {
    if (!commitData() || !commitData()->header())
        return name();
    const CommitHeader& header = *commitData()->header();
    return name() + "(" + header.commitId().encoded() + ", " + header.label() + ",...)";
}

} // namespace Korvid
