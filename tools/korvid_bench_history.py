"""What a long history costs: the operations whose price must follow what
they touch rather than the whole history, each next to Python's sqlite3
reading the same file, on a local file and served by a commit database
server on a UNIX socket.

    python3 tools/korvid_bench_history.py [--sizes 3,4,5,6] [--cache FOLDER]
        [--runs R] [--where local,served] [--build FOLDER[,FOLDER]] [--rows KIND,...]

--sizes gives the histories as powers of ten (3,4,5 by default); --cache the
folder that keeps the built histories (history_10e<K>.kcdb and its .ids),
so that a rerun reuses them (a temporary folder when absent, removed at the
end); --runs how many times each figure is taken, the runs in turn (the
best time and the highest peak RSS are printed); --where which of the two
sides run; --build the build folder whose module (korvid_python/, put on
the measured processes' PYTHONPATH) and helper are measured (this tree's
build/ by default; two, comma separated, are measured in turn, figure by
figure, and their tables printed one after the other); --rows the kinds of
the rows taken (state, state-read, heads (both head_commit_ids rows), mergeable-old,
mergeable-recent, merge-base, merge-base-old, merge-state, analyze, append,
append-each; every one by default). The C++ helper korvid_bench_history builds the
histories and makes the commits, which Python can only make on a state
built first.

Each history: one file, a line of N - 2 commits from the root to the head,
each one update of one of 64 documents, then two side commits stored last,
"old" forked at the root and "recent" forked 10 commits below the head.
Each figure is taken in a fresh process (the server a fresh process too):
- state of the head: open, then CommitStateBuilder.state of the head (and
  the process's peak RSS); the peer reads every row of the commit table;
- the same state, then a get of every document it holds;
- head_commit_ids, the first call on a fresh facade; the peer scans the
  links (id, parent, type, target) and keeps the commits no other names;
- head_commit_ids after one more commit through the same facade (C++, on a
  copy of the file);
- is_mergeable of the head and each side commit; merge_base
  (CommitMergeAnalyzer.merge_base) of the head and the recent one, and of
  the head and the old one (its own baseline: the fresh head_commit_ids);
- the state of the merge of the recent one into the head
  (CommitStateBuilder.merge_state, open included, and the peak RSS) and its
  analysis (CommitMergeAnalyzer.analyze_virtual_merge, the same walk as the
  analysis of a Merge stored), each against the state of the head;
- the cost of a commit appended on the head (C++, after 10 to warm, the
  median of 10 batches, on a copy), at N and at 10^3: 5000 commits, 500 a
  transaction (each transaction's end included), and 500 commits of one
  transaction each (where the sync of each dominates); the peer makes the
  same look-ups (the new id, the parent's links) and inserts rows of fresh
  ids, as many a transaction, into a copy of the same file.
The korvid figures of Python are also taken warm: the same ask again in the
same process on the same facade (the state built again, the heads asked
again).
"""
import argparse
import hashlib
import os
import resource
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, "build")
APPENDS = 5000
CHILD_TIMEOUT = 3600
# The warm figure of the last korvid figure taken (the second ask in its process).
WARM = [None]
# The cell of a figure whose process failed (its error goes to stderr).
FAILED = "failed"
# The commit type of a Merge, whose target is a parent too.
MERGE_TYPE = 3


def peak_rss_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0


def read_ids(path):
    ids = {}
    with open(path + ".ids") as lines:
        for line in lines:
            name, value = line.split()
            ids[name] = value
    return ids


# --- the measured processes -------------------------------------------------

def reach(korvid, target):
    if target.startswith("unix:"):
        return korvid.CommitDatabase.connect_local(target[5:])
    return korvid.CommitDatabase.open(target)


def child_figure(kind, target, path):
    """One korvid figure in this fresh process: "SECONDS RSS_MIB WARM", WARM
    the same ask again in the same process, on the same facade."""
    import korvid
    ids = {name: korvid.ValueCommitId.try_parse(text) for name, text in read_ids(path).items()}
    head = ids["head"]

    def read_all(db):
        # The state, then every document of every attachment read once.
        state = korvid.CommitStateBuilder.state(db, head)
        getting = state.attachment_getting()
        for attachment in state.definitions().attachments():
            for key in getting.keys(attachment):
                if getting.get(attachment, key).is_nil():
                    raise RuntimeError("a listed document reads as none")
        return state

    def fork_of(name):
        return lambda db, result: result == db.commit_header(ids[name]).parent_commit_id()
    # kind: (whether the time includes opening, the ask, its check, what a wrong answer is)
    asks = {
        "state": (True, lambda db: korvid.CommitStateBuilder.state(db, head),
                  lambda db, state: state.commit_id() == head, "the state is not the head's"),
        "state-read": (True, read_all, lambda db, state: state.commit_id() == head, "the state is not the head's"),
        "merge-state": (True, lambda db: korvid.CommitStateBuilder.merge_state(db, head, ids["recent"]),
                        lambda db, state: state.eval_actions()[0].header().commit_id() == ids["recent"],
                        "the merge state does not list the recent commit first"),
        "analyze": (True, lambda db: korvid.CommitMergeAnalyzer.analyze_virtual_merge(db, head, ids["recent"]),
                    lambda db, analysis: analysis.base() == db.commit_header(ids["recent"]).parent_commit_id(),
                    "the analysis's base is not the fork of the recent branch"),
        "heads": (False, lambda db: db.head_commit_ids(),
                  lambda db, result: set(result) == {head, ids["old"], ids["recent"]},
                  "head_commit_ids did not give the three heads"),
        "mergeable-old": (False, lambda db: db.is_mergeable(head, ids["old"]), lambda db, result: result is True,
                          "the head and a side commit are not mergeable"),
        "mergeable-recent": (False, lambda db: db.is_mergeable(head, ids["recent"]), lambda db, result: result is True,
                             "the head and a side commit are not mergeable"),
        "merge-base": (False, lambda db: korvid.CommitMergeAnalyzer.merge_base(db, head, ids["recent"]),
                       fork_of("recent"), "the merge base is not the fork of the recent branch"),
        "merge-base-old": (False, lambda db: korvid.CommitMergeAnalyzer.merge_base(db, head, ids["old"]),
                           fork_of("old"), "the merge base is not the root"),
    }
    if kind not in asks:
        raise ValueError(kind)
    opens, ask, check, wrong = asks[kind]
    db = None if opens else reach(korvid, target)
    start = time.perf_counter()
    if opens:
        db = reach(korvid, target)
    result = ask(db)
    elapsed = time.perf_counter() - start
    rss = peak_rss_mib()
    if not check(db, result):
        raise RuntimeError(wrong)
    result = None
    start = time.perf_counter()
    again = ask(db)
    warm_seconds = time.perf_counter() - start
    if not check(db, again):
        raise RuntimeError(wrong + " (asked again)")
    print("%.6f %.1f %.6f" % (elapsed, rss, warm_seconds))


def peer_inserts(path, count, per_transaction):
    """Seconds a row of the median of 10 batches of `count` // 10 rows, each
    row what a commit makes: the look-ups of its id and of its parent's
    links, then the insert of a row of a fresh id, as an append does."""
    connection = sqlite3.connect(path, isolation_level=None)
    parent, data = connection.execute(
        "SELECT commit_id, data FROM kr_commit ORDER BY rowid DESC LIMIT 1").fetchone()
    batches, made, per_batch = [], 0, max(1, count // 10)
    for _ in range(10):
        start = time.perf_counter()
        for i in range(per_batch):
            if i % per_transaction == 0:
                connection.execute("BEGIN")
            commit_id = hashlib.sha1(("%s %d" % (parent, made)).encode()).hexdigest()
            made += 1
            connection.execute("SELECT 1 FROM kr_commit WHERE commit_id = ?", (commit_id,)).fetchone()
            connection.execute("SELECT parent_id, type, target_id FROM kr_commit WHERE commit_id = ?",
                               (parent,)).fetchone()
            connection.execute("INSERT OR IGNORE INTO kr_commit (commit_id, parent_id, timestamp, label, type, "
                               "target_id, data) VALUES (?, ?, ?, ?, 0, ?, ?)",
                               (commit_id, parent, time.time(), "append %d" % i, "0" * 40, data))
            parent = commit_id
            if (i + 1) % per_transaction == 0 or i + 1 == per_batch:
                connection.execute("COMMIT")
        batches.append(time.perf_counter() - start)
    connection.close()
    return sorted(batches)[len(batches) // 2] / per_batch


def child_peer(kind, path):
    """One sqlite3 figure in this fresh process: "SECONDS RSS_MIB"."""
    if kind.startswith("insert"):
        count, per_transaction = (APPENDS, 500) if kind == "insert" else (500, 1)
        print("%.9f %.1f" % (peer_inserts(path, count, per_transaction), peak_rss_mib()))
        return
    start = time.perf_counter()
    connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    if kind == "rows":
        count = 0
        for _ in connection.execute(
                "SELECT commit_id, parent_id, timestamp, label, type, target_id, data FROM kr_commit"):
            count += 1
    elif kind == "links":
        ids, named = set(), set()
        for commit_id, parent_id, commit_type, target_id in connection.execute(
                "SELECT commit_id, parent_id, type, target_id FROM kr_commit"):
            ids.add(commit_id)
            named.add(parent_id)
            if commit_type == MERGE_TYPE:
                named.add(target_id)
        heads = ids - named
        if len(heads) != 3:
            raise RuntimeError("the links name %d heads" % len(heads))
    else:
        raise ValueError(kind)
    elapsed = time.perf_counter() - start
    connection.close()
    print("%.6f %.1f" % (elapsed, peak_rss_mib()))


def child_serve(path, socket_path):
    """A commit database server on `path` until its standard input closes."""
    import korvid
    cancelation = korvid.Cancelation()
    server = korvid.CommitDatabaseServer(path, korvid.Socket.create_passive_local(socket_path),
                                         korvid.LoggerNull().logging(), cancelation)
    server.start()
    running = [True]

    def drive():
        while running[0]:
            server.step(1)
    thread = threading.Thread(target=drive, daemon=True)
    thread.start()
    print("ready", flush=True)
    sys.stdin.read()
    running[0] = False
    thread.join(10)
    server.finish_before(5)


# --- the driver -------------------------------------------------------------

def module():
    return os.path.join(BUILD, "korvid_python")


def helper():
    return os.path.join(BUILD, "korvid_bench_history")


def environment():
    # The module of the measured build comes first, whatever PYTHONPATH holds.
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(p for p in (module(), env.get("PYTHONPATH")) if p)
    return env


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=CHILD_TIMEOUT, env=environment())
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(command), done.stderr.strip()[-2000:]))
    return done.stdout.split()


class Served:
    """A fresh server process on `path` for one figure."""

    def __init__(self, path, folder):
        self.socket = os.path.join(folder, "s")
        if os.path.exists(self.socket):
            os.remove(self.socket)
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "_serve", path, self.socket],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment())
        line = self.process.stdout.readline()
        if line.strip() != "ready":
            self.stop()
            raise RuntimeError("the server did not start")

    def target(self):
        return "unix:" + self.socket

    def stop(self):
        try:
            self.process.stdin.close()
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)


def warm(path):
    """The file in the page cache before a figure, for either side alike."""
    with open(path, "rb") as data:
        while data.read(1 << 24):
            pass


def history(cache, exponent):
    path = os.path.join(cache, "history_10e%d.kcdb" % exponent)
    if not (os.path.exists(path) and os.path.exists(path + ".ids")):
        start = time.perf_counter()
        run([helper(), "build", path, str(10 ** exponent)])
        print("built 10^%d commits in %.1f s: %s" % (exponent, time.perf_counter() - start, path), flush=True)
    return path


def korvid_figure(kind, path, where, scratch):
    """(seconds, peak RSS MiB) of one korvid figure in fresh processes."""
    warm(path)
    me = [sys.executable, os.path.abspath(__file__)]
    if where == "local":
        words = run(me + ["_figure", kind, path, path])
    else:
        server = Served(path, scratch)
        try:
            words = run(me + ["_figure", kind, server.target(), path])
        finally:
            server.stop()
    WARM[0] = float(words[2]) if len(words) > 2 else None
    return float(words[0]), float(words[1])


def helper_figure(mode, path, where, scratch):
    """The C++ helper's figure on a copy of the file (it adds commits)."""
    copy = os.path.join(scratch, "copy.kcdb")
    shutil.copyfile(path, copy)
    head = read_ids(path)["head"]
    try:
        warm(copy)
        server = Served(copy, scratch) if where == "served" else None
        try:
            target = server.target() if server else copy
            if mode == "heads":
                words = run([helper(), "heads", target, head])
                return float(words[3]), None
            count, each = (APPENDS, "500") if mode == "append" else ("500", "1")
            words = run([helper(), "append", target, head, str(count), each])
            return float(words[1]) * 1e-6, None
        finally:
            if server:
                server.stop()
    finally:
        for name in (copy, copy + "-journal"):
            if os.path.exists(name):
                os.remove(name)


def peer_figure(kind, path, scratch):
    """One sqlite3 figure; the inserts on a copy of the file."""
    copy = os.path.join(scratch, "peer.kcdb")
    if kind.startswith("insert"):
        shutil.copyfile(path, copy)
        path = copy
    try:
        warm(path)
        words = run([sys.executable, os.path.abspath(__file__), "_peer", kind, path])
        return float(words[0]), float(words[1])
    finally:
        for name in (copy, copy + "-journal"):
            if os.path.exists(name):
                os.remove(name)


# The rows of the table: (name, how korvid is measured, peer kind, target).
ROWS = [
    ("state of the head: open, build", ("korvid", "state"), "rows",
     "<= 5x the peer; served <= 2x local"),
    ("state of the head, every document read", ("korvid", "state-read"), "rows", "-"),
    ("head_commit_ids, first call", ("korvid", "heads"), "links", "<= 2x the peer"),
    ("head_commit_ids after one more commit", ("helper", "heads"), None, "<= 10 ms"),
    ("is_mergeable(head, forked at the root)", ("korvid", "mergeable-old"), "links", "<= 1 s"),
    ("is_mergeable(head, forked 10 below)", ("korvid", "mergeable-recent"), "links", "<= 50 ms"),
    ("merge_base(head, forked 10 below)", ("korvid", "merge-base"), "links", "<= 50 ms"),
    ("merge_base(head, forked at the root)", ("korvid", "merge-base-old"), "links",
     "<= 1.5x head_commit_ids, first call"),
    ("merge_state(head, forked 10 below)", ("korvid", "merge-state"), "rows", "<= 1.5x the head's state"),
    ("analyze_virtual_merge(head, forked 10 below)", ("korvid", "analyze"), "rows", "<= 1.5x the head's state"),
    ("a commit appended (C++, 500 a transaction)", ("helper", "append"), "insert", "-"),
    ("a commit appended (C++, one a transaction)", ("helper", "append-each"), "insert-each", "-"),
]


# The rows measured against another row of the same run: its kind.
BASELINES = {"merge-state": "state", "analyze": "state", "merge-base-old": "heads"}
# The kinds measured (--rows); every one by default.
CHOSEN = None


def measure(path, sides, scratch, runs, builds, only_appends=False):
    """Every figure of one history: {build: {(row, side): (seconds, rss)}},
    the builds measured in turn, figure by figure."""
    global BUILD
    every = {build: {} for build in builds}
    best = None

    def keep(key, measuring):
        # A figure that fails (a wrong answer, a crash, the time bound) is
        # reported and left out; the other figures still come.
        WARM[0] = None
        try:
            seconds, rss = measuring()
            if WARM[0] is not None:
                warm_key = (key[0], key[1] + " warm")
                best[warm_key] = (min(best.get(warm_key, (WARM[0],))[0], WARM[0]), None)
        except (RuntimeError, subprocess.TimeoutExpired) as error:
            print("%s, %s: %s" % (key[0], key[1], str(error).strip().splitlines()[-1]), file=sys.stderr, flush=True)
            best.setdefault(key, (FAILED, None))
            return
        old = best.get(key)
        if old is None or old[0] == FAILED:
            best[key] = (seconds, rss)
        else:
            best[key] = (min(old[0], seconds), max(old[1], rss) if rss is not None else old[1])
    for _ in range(runs):
        for name, (how, kind), peer, _ in ROWS:
            if only_appends and not kind.startswith("append"):
                continue
            if CHOSEN is not None and kind not in CHOSEN:
                continue
            for build in builds:
                BUILD, best = build, every[build]
                for where in sides:
                    figure = korvid_figure if how == "korvid" else helper_figure
                    keep((name, where), lambda: figure(kind, path, where, scratch))
                if peer:
                    keep((name, "peer"), lambda: peer_figure(peer, path, scratch))
    return every


def text_of(seconds):
    if seconds is None or seconds == FAILED:
        return seconds or "-"
    if seconds < 1e-3:
        return "%.1f us" % (seconds * 1e6)
    if seconds < 1:
        return "%.2f ms" % (seconds * 1e3)
    return "%.2f s" % seconds


def ratio(a, b):
    if FAILED in (a, b):
        return "-"
    return "%.2fx" % (a / b) if a is not None and b else "-"


def table(exponent, path, figures, small):
    size = os.path.getsize(path) / (1 << 20)
    print()
    print("history of 10^%d commits (%.0f MiB)" % (exponent, size))
    print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
        "figure", "local", "served", "sqlite3", "local/sq", "served/lc", "target"))
    print("|%s|%s|%s|%s|%s|%s|%s|" % ("-" * 44, "-" * 12, "-" * 12, "-" * 12, "-" * 11, "-" * 11, "-" * 8))
    for name, (how, kind), peer, target in ROWS:
        local = figures.get((name, "local"), (None, None))[0]
        served = figures.get((name, "served"), (None, None))[0]
        theirs = figures.get((name, "peer"), (None, None))[0]
        print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
            name, text_of(local), text_of(served), text_of(theirs), ratio(local, theirs), ratio(served, local),
            target))
        if kind in BASELINES:
            # Against its own baseline in the same run, each side against its own.
            baseline = next(row for row in ROWS if row[1][1] == BASELINES[kind])[0]
            against = [ratio(figures.get((name, side), (None, None))[0],
                             figures.get((baseline, side), (None, None))[0]) for side in ("local", "served")]
            rss = [figures.get((name, side), (None, None))[1] for side in ("local", "served")]
            rss_base = [figures.get((baseline, side), (None, None))[1] for side in ("local", "served")]
            print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
                "  time against " + BASELINES[kind], *against, "", "", "", "<= 1.5x"))
            print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
                "  peak RSS, and against " + BASELINES[kind], *("%.0f MiB" % r if r is not None else "-" for r in rss),
                "", *(ratio(r, b) if r is not None else "-" for r, b in zip(rss, rss_base)), "<= 1.5x"))
        if how == "korvid" and kind in ("state", "heads"):
            rss = [figures.get((name, side), (None, None))[1] for side in ("local", "served", "peer")]
            print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
                "  peak RSS of that process", *("%.0f MiB" % r if r is not None else "-" for r in rss),
                "", "", "<= 512 MiB" if kind == "state" else ""))
        if kind.startswith("append"):
            # The same append on the history of 10^3, each side against its own.
            growth = [ratio(figures.get((name, side), (None, None))[0], small.get((name, side), (None, None))[0])
                      for side in ("local", "served", "peer")]
            print("| %-42s | %10s | %10s | %10s | %9s | %9s | %s |" % (
                "  the same against the history of 10^3", *growth, "", "", "local <= 1.5x at 10^6"))
    print("(sqlite3: reading the file in a fresh process, every row for the state, the links for the rest; for "
          "the appends, the same look-ups and inserts of rows of fresh ids into a copy)")
    # The same asks again in the same process, on the same facade.
    print("| %-42s | %10s | %10s | %9s | %9s |" % ("warm: asked again", "local", "served", "local/bl", "served/bl"))
    print("|%s|%s|%s|%s|%s|" % ("-" * 44, "-" * 12, "-" * 12, "-" * 11, "-" * 11))
    for name, (how, kind), _, _ in ROWS:
        if how != "korvid" or (CHOSEN is not None and kind not in CHOSEN):
            continue
        warm_of = [figures.get((name, side + " warm"), (None, None))[0] for side in ("local", "served")]
        against = ["", ""]
        if kind in BASELINES:
            baseline = next(row for row in ROWS if row[1][1] == BASELINES[kind])[0]
            against = [ratio(w, figures.get((baseline, side + " warm"), (None, None))[0])
                       for w, side in zip(warm_of, ("local", "served"))]
        print("| %-42s | %10s | %10s | %9s | %9s |" % (name, text_of(warm_of[0]), text_of(warm_of[1]), *against))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="3,4,5")
    parser.add_argument("--cache")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--where", default="local,served")
    parser.add_argument("--build")
    parser.add_argument("--rows")
    options = parser.parse_args()
    global BUILD, CHOSEN
    if options.rows:
        CHOSEN = set(options.rows.split(","))
    builds = [os.path.abspath(build) for build in options.build.split(",")] if options.build else [BUILD]
    for build in builds:
        BUILD = build
        if not (os.path.exists(helper()) and os.path.isdir(module())):
            sys.exit("build the module and the helper in %s first: scripts/build release korvid_python korvid_tools"
                     % BUILD)
    BUILD = builds[0]
    exponents = [int(word) for word in options.sizes.split(",")]
    sides = [side for side in options.where.split(",") if side in ("local", "served")]
    if not (os.path.exists(helper()) and os.path.isdir(module())):
        sys.exit("build the module and the helper in %s first: scripts/build release korvid_python korvid_tools"
                 % BUILD)
    print("measuring %s" % ", ".join(builds))
    cache = options.cache or tempfile.mkdtemp(prefix="kvhistory", dir="/tmp")
    os.makedirs(cache, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="kvhs", dir="/tmp")
    try:
        small = measure(history(cache, 3), sides, scratch, options.runs, builds, only_appends=True)
        for exponent in exponents:
            path = history(cache, exponent)
            every = measure(path, sides, scratch, options.runs, builds)
            for build in builds:
                if len(builds) > 1:
                    print("\n" + build, end="")
                table(exponent, path, every[build], small[build])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if not options.cache:
            shutil.rmtree(cache, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "_figure":
        child_figure(*sys.argv[2:5])
    elif len(sys.argv) > 1 and sys.argv[1] == "_peer":
        child_peer(*sys.argv[2:4])
    elif len(sys.argv) > 1 and sys.argv[1] == "_serve":
        child_serve(*sys.argv[2:4])
    else:
        main()
