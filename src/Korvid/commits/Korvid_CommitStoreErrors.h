#pragma once

#include "Korvid_Error.h"

#include <string>

// The raisers of a commit store asked to work without a database or a state,
// or to dispatch a pool function it cannot.
namespace Korvid::CommitStoreErrors {

inline const std::string domain = "CommitStoreErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    noDatabase = 0,
    noState = 1,
    unregisteredFunction = 2,
    notMutatingFunction = 3,
};

Error noDatabase(const std::string& component, const std::string& operation);
Error noState(const std::string& component, const std::string& operation);
// A pool dispatch naming no function of the pool, or one that cannot mutate.
Error unregisteredFunction(const std::string& component, const std::string& name);
Error notMutatingFunction(const std::string& component, const std::string& name);

} // namespace Korvid::CommitStoreErrors
