#pragma once
// The interpreter's answer to the runtime's wait check: a signal handler
// that raised (Ctrl-C) stops the wait, the long operation or the conversion,
// its exception left pending. The module's own conversions count on the
// same countdown as the runtime's.

#include "P_Korvid.h"

#include "Korvid_WaitCheck.h"
#include "Korvid_WaitInterruption.h"

#include <cstdint>
#include <string>

// Installs the check on the interpreter's main thread, the one thread whose
// signal handlers run: at once when that is the calling thread, else at the
// main thread's next pending call.
void P_KorvidInstallWaitCheck();

// The component that the module's own interruptions name.
extern const std::string P_KorvidConversionComponent;

// Counts one item of a conversion (a member at any depth), or `weight` for
// work that costs as much as that many items, on the thread's countdown: on
// the main thread, every WaitCheck::itemsPerAsk items, the signal handlers
// run, so that Ctrl-C stops the conversion of large data at once. A handler
// that raised throws Korvid::WaitInterruption, its exception pending.
inline void P_KorvidCountItem(uint32_t weight = 1) {
    Korvid::WaitCheck::count(P_KorvidConversionComponent, "convert", weight);
}
// Asks at once, as between two slices of a long copy.
inline void P_KorvidCheckSignals() { Korvid::WaitCheck::poll(P_KorvidConversionComponent, "convert"); }
