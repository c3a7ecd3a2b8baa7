#pragma once

#include "Korvid_Error.h"

#include <string>

// The raiser of a remote commit database whose connection has closed.
namespace Korvid::CommitDatabasingErrors {

inline const std::string domain = "CommitDatabasingErrors";

Error connectionClosed(const std::string& component);

} // namespace Korvid::CommitDatabasingErrors
