#pragma once

#include "Korvid_Error.h"

#include <string>

// The raiser of a remote commit database whose connection has closed.
namespace Korvid::CommitDatabasingErrors {

inline const std::string domain = "CommitDatabasingErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    connectionClosed = 0,
};

Error connectionClosed(const std::string& component);

} // namespace Korvid::CommitDatabasingErrors
