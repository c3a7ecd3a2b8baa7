/*
 * Binds a chosen value to a conflict, refusing null for either so that reconciliation can
 * dereference both unchecked.
 */
#include "Korvid_CommitMergeResolution.h"

#include "Korvid_CommitMergeConflict.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Value.h"

namespace Korvid {

namespace {
const std::string kCommitMergeResolutionComponent = "Korvid.CommitMergeResolution";
}

CommitMergeResolution::CommitMergeResolution(Private, std::shared_ptr<CommitMergeConflict>&& conflict,
                                             std::shared_ptr<Value>&& chosen)
    : _conflict(std::move(conflict)), _chosen(std::move(chosen)) {}

// The conflict is shared with the caller while the value is copied, and the null test comes first
// because the copy needs a value to read.
std::shared_ptr<CommitMergeResolution> CommitMergeResolution::make(std::shared_ptr<CommitMergeConflict> conflict,
                                                                   const std::shared_ptr<Value>& chosen) {
    if (!conflict || !chosen)
        throw ContainerErrors::unexpectedNullValue(kCommitMergeResolutionComponent, "make");
    return std::make_shared<CommitMergeResolution>(Private(), std::move(conflict), Value::copy(chosen));
}

} // namespace Korvid
