#pragma once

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
};

// A commit's id is a digest of bytes written with its database's codec, so
// commits cannot move between databases of two codecs.
Error codecMismatch(const std::string& component, const std::string& operation, const std::string& sourceCodecName,
                    const std::string& targetCodecName);
// With no room per pack and per piece, a blob would never be sent.
Error emptyPackSize(const std::string& component, const std::string& operation);

} // namespace Korvid::CommitSynchronizerErrors
