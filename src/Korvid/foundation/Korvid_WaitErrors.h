#pragma once

#include "Korvid_Error.h"
#include "Korvid_WaitInterruption.h"

#include <string>

// The end of a wait that its thread's WaitCheck stopped, and what a
// connection says once such an end left it closed.
namespace Korvid::WaitErrors {

inline const std::string domain = "WaitErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    interrupted = 0,
    connectionInterrupted = 1,
};

// Code 0: "The wait was interrupted [<operation>]." Thrown as itself, never
// as an Error.
WaitInterruption interrupted(const std::string& component, const std::string& operation);
// Code 1: "The connection is closed: a call on it was interrupted before its reply came."
Error connectionInterrupted(const std::string& component);

} // namespace Korvid::WaitErrors
