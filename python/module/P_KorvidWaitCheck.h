#pragma once
// The interpreter's answer to the runtime's wait check: a signal handler
// that raised (Ctrl-C) stops the wait, its exception left pending.

// Installs the check on the interpreter's main thread, the one thread whose
// signal handlers run: at once when that is the calling thread, else at the
// main thread's next pending call.
void P_KorvidInstallWaitCheck();
