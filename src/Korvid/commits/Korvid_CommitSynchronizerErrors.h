#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The raisers of a synchronisation that cannot be made.
namespace Korvid::CommitSynchronizerErrors {

inline const std::string domain = "CommitSynchronizerErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    codecMismatch = 0,
    emptyPackSize = 1,
    blobNotDelivered = 2,
};

// A commit's id is a digest of bytes written with its database's codec, so
// commits cannot move between databases of two codecs.
Error codecMismatch(const std::string& component, const std::string& operation, const std::string& sourceCodecName,
                    const std::string& targetCodecName);
// With no room per pack and per piece, a blob would never be sent.
Error emptyPackSize(const std::string& component, const std::string& operation);
// A blob the commit refers to that the sending side left out, or delivered
// cut short or under an id its bytes do not hash to: the commit is not
// stored without it.
Error blobNotDelivered(const std::string& component, const std::string& operation, const BlobId& blobId,
                       const CommitId& commitId);

} // namespace Korvid::CommitSynchronizerErrors
