// Taking the interpreter lock back on a thread that may meet the interpreter's finalization.
#include "P_Korvid.h"

#include <unistd.h>

namespace {
namespace KORVID_UNITY_ID {

// The thread stays here until the process ends; signals are left to the
// threads that run Python.
[[noreturn]] void heldForGood() noexcept {
    for (;;)
        pause();
}

} // namespace KORVID_UNITY_ID
} // namespace

// The interpreter ends such a thread from inside the call that waits for the
// lock, by a forced unwind: it is caught here, before it reaches the
// caller's frames, and never ends, so nothing it would unwind runs (the lock
// is not held by then). A later interpreter holds the thread in that call.
void P_KorvidRelock(PyThreadState* state) noexcept {
    try {
        PyEval_RestoreThread(state);
    } catch (...) {
        KORVID_UNITY_ID::heldForGood();
    }
}

PyGILState_STATE P_KorvidEnsureLock() noexcept {
    try {
        return PyGILState_Ensure();
    } catch (...) {
        KORVID_UNITY_ID::heldForGood();
    }
}
