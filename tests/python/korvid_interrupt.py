"""Ctrl-C for the tests of waits and long operations: SIGINT sent to this
process from outside (a shell that sleeps, notes the time and sends it, or
a watcher of a file's size: a thread of this interpreter could not run
while a call keeps the interpreter lock) or by a kernel timer, and the bound
within which the call must end with KeyboardInterrupt, measured from the
signal (larger when the module runs under the sanitizers)."""
import contextlib
import ctypes
import os
import signal
import subprocess
import sys
import time

import pytest

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
BOUND = 1.0 if SANITIZED else 0.2


@contextlib.contextmanager
def sigint_from(command, ready=None):
    """The body, while `command` runs beside it to send SIGINT to this
    process, is to end with KeyboardInterrupt; the dict it yields then holds
    what the command printed ("out") and when the body ended ("ended").
    `ready`: the line the command prints before the body may start."""
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    sender = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    result = {}
    try:
        if ready is not None:
            assert sender.stdout.readline() == ready
        with pytest.raises(KeyboardInterrupt):
            yield result
        result["ended"] = time.time()
        result["out"], _ = sender.communicate(timeout=10)
    finally:
        if sender.poll() is None:
            sender.kill()
            sender.wait(5)
        signal.signal(signal.SIGINT, previous)


@contextlib.contextmanager
def ctrl_c_after(delay=0.1):
    """The body must wait for longer than `delay`: it is to end with
    KeyboardInterrupt within BOUND seconds of the SIGINT."""
    with sigint_from(["sh", "-c", f"sleep {delay}; date +%s.%N; kill -INT {os.getpid()}"]) as result:
        yield
    sent = float(result["out"].strip())
    ended = result["ended"]
    assert ended - sent < BOUND, f"KeyboardInterrupt came {ended - sent:.3f} s after SIGINT"


# Looks at the file every millisecond until it holds more than the size,
# then sends SIGINT to the process; gives up after the seconds given.
WATCHER = """
import os, signal, sys, time
path, size, seconds, pid = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
print("watching", flush=True)
deadline = time.monotonic() + seconds
while time.monotonic() < deadline:
    if os.path.exists(path) and os.path.getsize(path) > size:
        os.kill(pid, signal.SIGINT)
        print("sent", flush=True)
        break
    time.sleep(0.001)
"""


@contextlib.contextmanager
def ctrl_c_once_larger(path, size, seconds=60):
    """SIGINT to this process once the file at `path` holds more than `size`
    bytes, as the body makes it grow: the body is to end with
    KeyboardInterrupt (its time is not bounded here: the file's growth
    tells when it is caught midway)."""
    command = [sys.executable, "-c", WATCHER, str(path), str(size), str(seconds), str(os.getpid())]
    with sigint_from(command, ready="watching\n") as result:
        yield
    assert result["out"] == "sent\n"


# A kernel timer fires whatever the interpreter is doing.

class Timespec(ctypes.Structure):
    _fields_ = [("sec", ctypes.c_long), ("nsec", ctypes.c_long)]


class Itimerspec(ctypes.Structure):
    _fields_ = [("interval", Timespec), ("value", Timespec)]


class Sigevent(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("signo", ctypes.c_int), ("notify", ctypes.c_int),
                ("rest", ctypes.c_byte * 48)]


CLOCK_MONOTONIC, CLOCK_THREAD_CPUTIME_ID = 1, 3


class SigintTimer:
    """SIGINT to this process `delay` seconds after start(): seconds on the
    clock, or of the calling thread's processor time (what it spends
    working, whatever else runs on the same cores). `fires` and now() read
    the same clock."""

    def __init__(self, processor_time=False):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.timer = ctypes.c_void_p()
        self.clock = CLOCK_THREAD_CPUTIME_ID if processor_time else CLOCK_MONOTONIC
        self.now = time.thread_time if processor_time else time.monotonic
        event = Sigevent(signo=signal.SIGINT, notify=0)  # SIGEV_SIGNAL
        assert self.libc.timer_create(self.clock, ctypes.byref(event), ctypes.byref(self.timer)) == 0

    def start(self, delay):
        spec = Itimerspec(value=Timespec(int(delay), int((delay % 1) * 1e9)))
        self.fires = self.now() + delay
        assert self.libc.timer_settime(self.timer, 0, ctypes.byref(spec), None) == 0

    def close(self):
        self.libc.timer_delete(self.timer)


@contextlib.contextmanager
def ctrl_c_after_work(delay=0.05, at_once=True):
    """SIGINT once this thread has worked `delay` seconds in the body, which
    is to end with KeyboardInterrupt after at most BOUND seconds more of
    the thread's work: a bound on what is done after Ctrl-C that other
    processes busy on the same cores cannot stretch, as they stretch the
    time on the clock (the time spent waiting for the disk is left out).
    Not at once: the work is counted from when the body calls the function
    it is given (from a progress delegate, as a phase of the work begins)."""
    timer = SigintTimer(processor_time=True)
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        if at_once:
            timer.start(delay)
        with pytest.raises(KeyboardInterrupt):
            yield lambda: timer.start(delay)
        ended = timer.now()
    finally:
        timer.close()
        signal.signal(signal.SIGINT, previous)
    assert ended - timer.fires < BOUND, f"KeyboardInterrupt came after {ended - timer.fires:.3f} s of work"
