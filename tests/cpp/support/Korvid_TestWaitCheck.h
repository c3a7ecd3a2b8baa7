#pragma once

// WaitChecks for the tests of the waits and long operations: one says stop
// from a moment the test arms on and counts how often it is asked, the other
// at a given ask.

#include "Korvid_WaitCheck.h"

#include <atomic>
#include <chrono>

namespace KorvidTest {

using WaitClock = std::chrono::steady_clock;

inline std::atomic<int64_t> g_stopAt{0};
inline std::atomic<int> g_asked{0};

inline bool stopWhenDue() {
    ++g_asked;
    return WaitClock::now().time_since_epoch().count() >= g_stopAt.load();
}

// Arms the check to say stop `after` from now (negative: at once); returns that moment.
inline WaitClock::time_point stopIn(std::chrono::milliseconds after) {
    const auto at = WaitClock::now() + after;
    g_stopAt = at.time_since_epoch().count();
    g_asked = 0;
    return at;
}

inline std::chrono::milliseconds since(WaitClock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(WaitClock::now() - at);
}

// A check that says stop at its `stopAt`-th ask since armAsks (0: never),
// for operations that ask between items: what they did before the stop is
// then known exactly.
inline std::atomic<int> g_asksCounted{0};
inline std::atomic<int> g_stopAtAskNumber{0};
inline bool stopAtAsk() { return ++g_asksCounted == g_stopAtAskNumber.load(); }
inline void armAsks(int stopAt) {
    g_asksCounted = 0;
    g_stopAtAskNumber = stopAt;
}

// A slice, and room for a loaded (or sanitized) machine.
inline constexpr std::chrono::milliseconds kLateAfterStop{Korvid::WaitCheck::sliceMilliseconds + 400};

} // namespace KorvidTest
