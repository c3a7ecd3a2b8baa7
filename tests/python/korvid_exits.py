"""Programs that end while a daemon thread waits in a call that let go of
the interpreter lock: each run is a fresh interpreter, several at a time,
and its exit is the outcome (an abort at exit shows as a signal)."""
import concurrent.futures
import os
import subprocess
import sys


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
