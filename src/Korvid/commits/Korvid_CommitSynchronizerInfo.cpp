/*
 * Tells whether either direction of a synchronisation brought new definitions.
 */
#include "Korvid_CommitSynchronizerInfo.h"

namespace Korvid {

bool CommitSynchronizerInfo::updatedDefinitions() const {
    return fetch.extendInfo.count() != 0 || push.extendInfo.count() != 0;
}

} // namespace Korvid
