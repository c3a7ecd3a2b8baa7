#pragma once

#include "Korvid_Error.h"

namespace Korvid {

// The stop that a thread's WaitCheck asked for, thrown from a wait or from
// between two items of a long operation. It is neither an Error nor a
// std::exception, as an interpreter's KeyboardInterrupt is no Exception: the
// catches that reword failures, turn them into replies or try the next
// alternative let it pass, and only those that clean up and rethrow (or that
// catch it by name) see it. What it says is an Error of WaitErrors, code 0.
class WaitInterruption {
public:
    explicit WaitInterruption(Error error) : _error(std::move(error)) {}

    const Error& error() const { return _error; }
    const char* what() const noexcept { return _error.what(); }

private:
    Error _error;
};

} // namespace Korvid
