"""Programs that end while a daemon thread waits in a call that let go of
the interpreter lock: each run is a fresh interpreter, several at a time,
and its exit is the outcome (an abort at exit shows as a signal). And what
a child made by os.fork sees of its parent's objects."""
import ast
import concurrent.futures
import os
import signal
import subprocess
import sys
import time


def failed_runs(script, arguments, workers=4, timeout=60):
    """Runs `script` once per argument list in `arguments`, `workers` at a
    time, with this interpreter and its module path; the runs that did not
    exit with 0, as (arguments, return code, stderr)."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p))

    def run(argv):
        done = subprocess.run([sys.executable, "-c", script, *argv], capture_output=True, text=True,
                              timeout=timeout, env=env)
        return argv, done.returncode, done.stderr

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return [outcome for outcome in pool.map(run, arguments) if outcome[1] != 0]


def in_child(body, seconds=5):
    """Runs body() in a child made by os.fork and returns what it returned
    (a literal), or ("raised", type name, text). An alarm ends the child
    after `seconds`; it is waited for as long again."""
    reading, writing = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(reading)
            signal.alarm(seconds)
            try:
                outcome = body()
            except BaseException as error:
                outcome = ("raised", type(error).__name__, str(error))
            os.write(writing, repr(outcome).encode())
        finally:
            os._exit(0)
    os.close(writing)
    with os.fdopen(reading) as pipe:
        seen = pipe.read()
    deadline = time.monotonic() + seconds
    while (done := os.waitpid(pid, os.WNOHANG))[0] == 0 and time.monotonic() < deadline:
        time.sleep(0.01)
    if done[0] == 0:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    assert done[0] == pid and done[1] == 0, f"the child ended with {done}: {seen!r}"
    return ast.literal_eval(seen)


def seen_in_child(connection, call):
    """In a forked child: whether `connection` is closed, what `call()`
    raises (its type's name and text, or "returned" and its result's repr)
    and in how many seconds,
    the seconds of connection.close(), and whether it is closed then."""
    def body():
        closed = connection.is_closed()
        start = time.monotonic()
        try:
            outcome = ("returned", repr(call()))
        except Exception as error:
            outcome = (type(error).__name__, str(error))
        call_seconds = time.monotonic() - start
        start = time.monotonic()
        connection.close()
        return closed, outcome, call_seconds, time.monotonic() - start, connection.is_closed()

    return in_child(body)
