/*
 * Builds the trace texts of requests to a commit database from the fields each packet holds. A
 * request about one commit shows its id, and one carrying a collection shows the element count, so
 * a long list adds no more than digits to the line.
 */
#include "Korvid_RPCPacketCommitCalls.h"

#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"

namespace Korvid {

std::string RPCPacketCallUnknownBlobIds::representation() const { return representationCount(blobIds().size()); }

std::string RPCPacketCallBlobDatas::representation() const { return representationCount(blobIds().size()); }

// Counts the blobs, not their bytes: two blobs of 1000 bytes each count as 2.
std::string RPCPacketCallCreateBlobs::representation() const { return representationCount(blobDatas().size()); }

std::string RPCPacketCallChildrenCommitIds::representation() const { return representationCommitId(commitId()); }

std::string RPCPacketCallNephewCommitIds::representation() const { return representationCommitId(commitId()); }

std::string RPCPacketCallCommitExists::representation() const { return representationCommitId(commitId()); }

std::string RPCPacketCallCommitHeader::representation() const { return representationCommitId(commitId()); }

// A trace line is written for every request, a hostile one too: nothing
// absent is looked into.
std::string RPCPacketCallCreateCommitData::representation() const {
    // The data must be tested before its header, because the second test dereferences the first.
    // Either one being null gives the bare name, without parentheses.
    if (!commitData() || !commitData()->header())
        return name();
    const CommitHeader& header = *commitData()->header();
    // The dots are literal text, marking that the commit holds more than its id and label.
    return name() + "(" + header.commitId().encoded() + ", " + header.label() + ",...)";
}

std::string RPCPacketCallCommitData::representation() const { return representationCommitId(commitId()); }

std::string RPCPacketCallCommitDatas::representation() const { return representationCount(commitIds().size()); }

std::string RPCPacketCallDeleteCommit::representation() const { return representationCommitId(commitId()); }

std::string RPCPacketCallCommitSyncData::representation() const { return representationCount(commitIds().size()); }

} // namespace Korvid
