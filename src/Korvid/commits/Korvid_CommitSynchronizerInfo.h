#pragma once

#include "Korvid_CommitSynchronizerInfoTransmit.h"

namespace Korvid {

// What one synchronisation did, direction by direction.
struct CommitSynchronizerInfo {
    // False when nothing had changed on either side since the last
    // synchronisation that succeeded, and nothing was done.
    bool needTransmit = false;
    // Into the target.
    CommitSynchronizerInfoTransmit fetch;
    // Into the source.
    CommitSynchronizerInfoTransmit push;

    // Either side gained definitions.
    bool updatedDefinitions() const;
};

} // namespace Korvid
