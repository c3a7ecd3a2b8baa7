"""Ctrl-C for the tests of waits: SIGINT sent to this process from outside
(a shell that sleeps, notes the time and sends it: a thread of this
interpreter could not run while a call keeps the interpreter lock) while
the main thread waits, and the bound within which the wait must end with
KeyboardInterrupt, measured from the signal (larger when the module runs
under the sanitizers)."""
import contextlib
import os
import signal
import subprocess
import time

import pytest

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
BOUND = 1.0 if SANITIZED else 0.2


@contextlib.contextmanager
def ctrl_c_after(delay=0.1):
    """The body must wait for longer than `delay`: it is to end with
    KeyboardInterrupt within BOUND seconds of the SIGINT."""
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    sender = subprocess.Popen(["sh", "-c", f"sleep {delay}; date +%s.%N; kill -INT {os.getpid()}"],
                              stdout=subprocess.PIPE, text=True)
    try:
        with pytest.raises(KeyboardInterrupt):
            yield
        ended = time.time()
        out, _ = sender.communicate(timeout=10)
    finally:
        if sender.poll() is None:
            sender.kill()
            sender.wait(5)
        signal.signal(signal.SIGINT, previous)
    sent = float(out.strip())
    assert ended - sent < BOUND, f"KeyboardInterrupt came {ended - sent:.3f} s after SIGINT"
