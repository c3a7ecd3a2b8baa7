"""Serves one commit database file from Python in a process of its own, for
the tests that kill the server or its clients:

    python3 korvid_serve.py DATABASE (unix PATH | tcp PORT) [SECONDS]

Prints "Waiting at <address>" (flushed) once listening, serves until SIGINT
or SIGTERM cancels it, or until SECONDS (default 60) have passed, then
finishes and prints "Finished <count of client threads still running>"."""
import signal
import sys
import time

import korvid


def main(path, kind, where, seconds=60):
    socket = (korvid.Socket.create_passive_local(where) if kind == "unix"
              else korvid.Socket.create_passive_inet("127.0.0.1", where))
    logger = korvid.LoggerReport()
    cancelation = korvid.Cancelation()
    server = korvid.CommitDatabaseServer(path, socket, logger.logging(), cancelation)
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: cancelation.cancel())
    server.start()
    print(logger.messages()[-1].split(":", 1)[1], flush=True)
    deadline = time.monotonic() + float(seconds)
    while not cancelation.requested() and time.monotonic() < deadline:
        server.step(1)
    print("Finished", server.finish_before(5), flush=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
