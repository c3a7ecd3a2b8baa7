#pragma once
// The interpreter's answer to the runtime's wait check: a signal handler
// that raised (Ctrl-C) stops the wait, its exception left pending; and the
// same look at signals for the conversions the module runs itself.

#include "P_Korvid.h"

#include "Korvid_WaitCheck.h"

#include <cstdint>

// Installs the check on the interpreter's main thread, the one thread whose
// signal handlers run: at once when that is the calling thread, else at the
// main thread's next pending call.
void P_KorvidInstallWaitCheck();

// A pending exception of a signal handler (KeyboardInterrupt on Ctrl-C): it
// leaves every conversion, also the tries of a variant's alternatives.
struct P_KorvidInterrupted : P_KorvidPythonError {};

// Items between two looks at signals, as many as the runtime's conversions
// count between two asks of their check.
constexpr uint32_t P_KorvidItemsPerSignalCheck = Korvid::WaitCheck::itemsPerAsk;
inline uint32_t P_KorvidItemsBeforeSignals = P_KorvidItemsPerSignalCheck;

// Counts one item of a conversion (a member at any depth), or `weight` for
// work that costs as much as that many items, and, every
// P_KorvidItemsPerSignalCheck items, runs the interpreter's signal handlers,
// so that Ctrl-C stops the conversion of large data at once: a handler that
// raised throws P_KorvidInterrupted, its exception pending.
void P_KorvidCheckSignals();
inline void P_KorvidCountItem(uint32_t weight = 1) {
    if (P_KorvidItemsBeforeSignals <= weight)
        P_KorvidCheckSignals();
    else
        P_KorvidItemsBeforeSignals -= weight;
}
