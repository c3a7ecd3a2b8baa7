"""Cost of the commit engine from Python, next to the C++ figures of
build/korvid_bench_commits measured in the same run.

    PYTHONPATH=build/korvid_python /usr/bin/python3 tools/korvid_bench_commits.py [FOLDER] [commits|walks]

FOLDER defaults to the temporary directory; the second argument runs one
half only.
- commits: 10^4 commits of one small document update each, one transaction
  each, on a file, from Python through CommitStore.dispatch_set, next to the
  C++ loop of the commit core's benchmark (the best of 3 runs each side;
  the C++ side's own peer, Python's sqlite3 inserting the same rows, is
  printed as it gives it). The store makes every commit on its current state and then takes the
  state of the new commit, as an application does; the C++ loop commits on
  a bare state of the parent and builds no state. The same 10^4 commits
  through the store in memory show what is left without the disk.
- walks: from Python, a straight history of 10^5 commits in memory, then the
  state of its head (CommitStateBuilder.state, best of 3, nothing loaded and
  then cached), its tree (CommitNode.build) and its grid
  (CommitNodeGridBuilder.build), next to the C++ state of the head of its
  own straight history of 10^5 commits.
"""
import os
import subprocess
import sys
import tempfile
import time

import korvid

COMMITS = 10 ** 4
HISTORY = 10 ** 5
RUNS = 3
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(TOP, "build", "korvid_bench_commits")


def seconds(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def bench_definitions():
    """One string attachment, as the C++ benchmark's."""
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("b0000000-0000-4000-8000-000000000001"), "Bench")
    item = definitions.create_concept(space, "Item")
    return definitions.create_attachment(space, "texts", item, korvid.Type.STRING), definitions.const()


def store_commits(path):
    """10^4 dispatches of one update each, through a store; the seconds."""
    texts, const = bench_definitions()
    if path and os.path.exists(path):
        os.remove(path)
    db = korvid.CommitDatabase.create(path) if path else korvid.CommitDatabase.create_in_memory()
    db.extend_definitions(const)
    texts = [a for a in db.definitions().attachments() if a.type_name().name() == "texts"][0]
    keys = [texts.create_key() for _ in range(64)]
    store = korvid.CommitStore()
    store.use(db)

    def loop():
        for i in range(COMMITS):
            store.dispatch_set("update %d" % i, texts, keys[i % len(keys)], "value %d" % i)
    elapsed = seconds(loop)
    assert len(db.commit_ids()) == COMMITS
    db.close()
    if path:
        os.remove(path)
    return elapsed


def cpp(folder, part):
    """The lines the C++ benchmark prints for one part."""
    if not os.path.exists(BENCH):
        return None
    run = subprocess.run([BENCH, folder, part], capture_output=True, text=True, check=True)
    return run.stdout.splitlines()


def seconds_in(line):
    return [float(word[:-1]) for word in line.split() if word.endswith("s") and word[:-1].replace(".", "").isdigit()]


def commits(folder):
    lines = cpp(folder, "commits")
    row = next((line for line in (lines or []) if line.startswith("10^4 commits")), None)
    # The best of 3 as the C++ side takes: the disk's sync times vary.
    on_file = min(store_commits(os.path.join(folder, "bench_store.db")) for _ in range(RUNS))
    in_memory = min(store_commits(None) for _ in range(RUNS))
    print("%-58s %10s %10s %7s" % ("operation", "python", "C++", "ratio"))
    if row:
        figures = seconds_in(row)
        native = figures[0]
        print("%-58s %9.3fs %9.3fs %6.2fx" % ("10^4 commits, one transaction each, file (store / core)",
                                             on_file, native, on_file / native))
        if len(figures) > 1:
            print("%-58s %10s %9.3fs" % ("  the core's peer: sqlite3 inserts of the same rows", "", figures[1]))
    else:
        print("%-58s %9.3fs %10s %7s" % ("10^4 commits, one transaction each, file (store / core)", on_file, "-",
                                         "-"))
    print("%-58s %9.3fs" % ("10^4 commits through the store, in memory", in_memory))


def walks(folder):
    lines = cpp(folder, "walks") or []
    native = {}
    for line in lines:
        for name in ("state of the head, nothing loaded", "state of the head, every commit cached"):
            if line.startswith(name):
                native[name] = seconds_in(line)[1]  # the column of 10^5 commits
    texts, const = bench_definitions()
    db = korvid.CommitDatabase.create_in_memory()
    db.extend_definitions(const)
    texts = db.definitions().attachments()[0]
    key = texts.create_key()
    state = korvid.CommitMutableState(korvid.CommitStateBuilder.state(db, korvid.ValueCommitId.INVALID))
    state.attachment_mutating().set(texts, key, "first")
    first = db.commit_mutations("first", state)
    head = first

    def write():
        nonlocal head
        # Python writes the history as Disable commits on the line: each new
        # Mutations commit would rebuild the state of its parent first.
        for i in range(HISTORY - 1):
            head = db.disable_commit("d %d" % i, head, first)
    written = seconds(write)
    cold = seconds(lambda: korvid.CommitStateBuilder.state(db, head))
    cached = min(seconds(lambda: korvid.CommitStateBuilder.state(db, head)) for _ in range(RUNS))
    tree = []
    node = min(seconds(lambda: tree.append(korvid.CommitNode.build(db))) for _ in range(RUNS))
    grids = []
    grid = min(seconds(lambda: grids.append(korvid.CommitNodeGridBuilder.build(tree[-1]))) for _ in range(RUNS))
    assert grids[-1].row_max() == HISTORY and grids[-1].column_max() == 0
    print()
    print("%-58s %10s %10s %7s" % ("straight history of 10^5 commits", "python", "C++", "ratio"))
    print("%-58s %9.3fs" % ("write (Disable commits through the facade)", written))
    for name, mine in (("state of the head, nothing loaded", cold), ("state of the head, every commit cached",
                                                                     cached)):
        # The C++ history is one of Mutations commits: the same walk, more
        # programs listed, so no ratio.
        theirs = native.get(name)
        print("%-58s %9.3fs %10s" % (name, mine, "%9.3fs" % theirs if theirs else "-"))
    print("%-58s %9.3fs" % ("CommitNode.build", node))
    print("%-58s %9.3fs" % ("CommitNodeGridBuilder.build", grid))
    db.close()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else tempfile.gettempdir()
    part = sys.argv[2] if len(sys.argv) > 2 else ""
    if part != "walks":
        commits(folder)
    if part != "commits":
        walks(folder)


if __name__ == "__main__":
    main()
