// Taking the interpreter lock back on a thread that may meet the interpreter's finalization.
#include "P_Korvid.h"

#include <unistd.h>

namespace {
namespace KORVID_UNITY_ID {

thread_local P_KorvidUnlocked* t_unlocked = nullptr;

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

P_KorvidUnlocked::P_KorvidUnlocked()
    : _state(PyEval_SaveThread()), _outer(std::exchange(KORVID_UNITY_ID::t_unlocked, this)) {}

P_KorvidUnlocked::~P_KorvidUnlocked() {
    KORVID_UNITY_ID::t_unlocked = _outer;
    P_KorvidRelock(_state);
}

P_KorvidUnlocked* P_KorvidUnlocked::current() noexcept { return KORVID_UNITY_ID::t_unlocked; }

// The thread's own state when it has one at hand: PyGILState_Ensure looks
// the thread up in what a finished finalization has freed already.
P_KorvidRelocked::P_KorvidRelocked() noexcept : _unlocked(KORVID_UNITY_ID::t_unlocked) {
    if (_unlocked != nullptr) {
        // A P_KorvidUnlocked scope within this one is the innermost again.
        KORVID_UNITY_ID::t_unlocked = nullptr;
        P_KorvidRelock(_unlocked->state());
        return;
    }
    if (!Py_IsInitialized())
        KORVID_UNITY_ID::heldForGood();
    try {
        _ensured = PyGILState_Ensure();
    } catch (...) {
        KORVID_UNITY_ID::heldForGood();
    }
}

P_KorvidRelocked::~P_KorvidRelocked() {
    if (_unlocked == nullptr) {
        PyGILState_Release(_ensured);
        return;
    }
    PyEval_SaveThread();
    KORVID_UNITY_ID::t_unlocked = _unlocked;
}
