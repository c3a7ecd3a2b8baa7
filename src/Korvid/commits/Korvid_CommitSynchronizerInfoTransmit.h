#pragma once

#include "Korvid_DefinitionsExtendInfo.h"

#include <cstdint>

namespace Korvid {

// What one direction of a synchronisation sent: the definitions the
// receiving side gained, the commits with the bytes of their data, and the
// blobs with theirs.
struct CommitSynchronizerInfoTransmit {
    // Empty when both sides had the same definitions.
    DefinitionsExtendInfo extendInfo;
    uint64_t commits = 0;
    uint64_t commitBytes = 0;
    uint64_t blobs = 0;
    uint64_t blobBytes = 0;
};

} // namespace Korvid
