"""The first reads of a state's documents on long histories, each next to
the same documents in a state that holds them in one commit, for one build
or for two in alternating runs (the one before a change and the one after).

    python3 tools/korvid_bench_reads.py [--sizes 3,4,5] [--counts N,...]
        [--figures get,enumerate,old,memory] [--where local[,served]]
        [--cache FOLDER] [--runs R] [--builds BUILD[,BUILD]] [--budget SECONDS]

--sizes gives the histories as powers of ten, --counts as counts instead;
--figures the figures taken (all by default); --where whether they are taken
on the file, served by a commit database server on a UNIX socket (a fresh
server process for each figure, the build's module on its path), or both;
--cache the folder that keeps the built files (reads_<shape>_10e<K>.kcdb,
reads_<shape>_<N>.kcdb when N is no power of ten), so that a rerun reuses them
(a temporary folder when absent, removed at the end); --runs how many times
each figure is taken, the builds and the figures in turn (the best is
printed); --builds the build folders whose helper korvid_bench_reads is
measured (this tree's build/ by default); --budget the seconds after which
a figure's reads stop and the rest are counted at the average of those
done (marked "~"), so that a build whose reads cost the whole history still
ends.

The figures, each in a fresh process over a file in the page cache:
- get: the state of a line of N commits, each setting a document of its
  own, then a get of every document in a shuffled order; the baseline, the
  same documents set by one commit;
- enumerate: the same states, keys and then a get of each;
- old: 1,000 documents set by a first commit, then N commits, each setting
  one of 64 others, a get of each of the 1,000; the baseline, the first
  commit alone;
- memory: the peak RSS after the state of the head of that last history,
  and after reading all of its documents.
Each time figure is also taken warm: the same reads again on the same state,
in the same process.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import korvid_bench_history

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHILD_TIMEOUT = 3600

# (figure, file, baseline file, what the baseline is)
FIGURES = [
    ("get", "each", "one", "one commit"),
    ("enumerate", "each", "one", "one commit"),
    ("old", "old", "old0", "first commit alone"),
]


def served(build, path, folder):
    """A fresh commit database server process on `path`, run with the
    module of `build` by the history benchmark's server mode."""
    korvid_bench_history.BUILD = build
    return korvid_bench_history.Served(path, folder)


def helper(build):
    return os.path.join(build, "korvid_bench_reads")


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=CHILD_TIMEOUT)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(command), done.stderr.strip()[-2000:]))
    return done.stdout.split()


def warm(path):
    with open(path, "rb") as data:
        while data.read(1 << 24):
            pass


def history(build, cache, shape, count):
    """The file of one shape, built by the first build's helper."""
    power = str(count) == "1" + "0" * (len(str(count)) - 1)
    name = "old0" if shape == "old0" else "%s_10e%d" % (shape, len(str(count)) - 1) if power else "%s_%d" % (
        shape, count)
    path = os.path.join(cache, "reads_%s.kcdb" % name)
    if not os.path.exists(path):
        start = time.perf_counter()
        run([helper(build), "build", "old" if shape == "old0" else shape, path, "0" if shape == "old0" else str(count)])
        print("built %s in %.1f s" % (os.path.basename(path), time.perf_counter() - start), flush=True)
    return path


def reached(build, path, where, measuring):
    """What `measuring` prints given the target of `path` on `where`."""
    warm(path)
    if where == "local":
        return measuring(path)
    folder = tempfile.mkdtemp(prefix="kvrs", dir="/tmp")
    try:
        server = served(build, path, folder)
        try:
            return measuring(server.target())
        finally:
            server.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def figure(build, kind, path, budget, where):
    """(seconds, True when counted from part of the reads, warm seconds)."""
    seconds, read, total, again = reached(build, path, where,
                                          lambda target: run([helper(build), kind, target, str(budget)]))
    return float(seconds), int(read) < int(total), float(again)


def memory(build, path, where):
    built, read, _ = reached(build, path, where, lambda target: run([helper(build), "memory", target]))
    return float(built), float(read)


def text_of(seconds, partial):
    if seconds < 1e-3:
        text = "%.1f us" % (seconds * 1e6)
    elif seconds < 1:
        text = "%.2f ms" % (seconds * 1e3)
    else:
        text = "%.2f s" % seconds
    return ("~" if partial else "") + text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="3,4,5")
    parser.add_argument("--counts")
    parser.add_argument("--figures", default="get,enumerate,old,memory")
    parser.add_argument("--where", default="local")
    parser.add_argument("--cache")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--builds", default=os.path.join(TOP, "build"))
    parser.add_argument("--budget", type=float, default=30.0)
    options = parser.parse_args()
    builds = [os.path.abspath(b) for b in options.builds.split(",")]
    for build in builds:
        if not os.path.exists(helper(build)):
            sys.exit("build the helper in %s first: scripts/build release korvid_tools" % build)
    chosen = options.figures.split(",")
    figures = [row for row in FIGURES if row[0] in chosen]
    sides = [side for side in options.where.split(",") if side in ("local", "served")]
    counts = ([int(word) for word in options.counts.split(",")] if options.counts
              else [10 ** int(word) for word in options.sizes.split(",")])
    cache = options.cache or tempfile.mkdtemp(prefix="kvreads", dir="/tmp")
    os.makedirs(cache, exist_ok=True)
    try:
        for count in counts:
            shapes = {shape for _, shape, base, _ in figures for shape in (shape, base)}
            if "memory" in chosen:
                shapes.add("old")
            paths = {shape: history(builds[0], cache, shape, count) for shape in sorted(shapes)}
            best = {}

            def keep(key, value):
                old = best.get(key)
                if old is None or value[0] < old[0]:
                    best[key] = (value[0], value[1])
                warm_key = key + ("warm",)
                if warm_key not in best or value[2] < best[warm_key]:
                    best[warm_key] = value[2]
            for _ in range(options.runs):
                for build in builds:
                    for where in sides:
                        for kind, shape, base, _ in figures:
                            keep((build, where, kind), figure(build, kind, paths[shape], options.budget, where))
                            keep((build, where, kind, "base"), figure(build, kind, paths[base], options.budget, where))
                        if "memory" in chosen:
                            built, read = memory(build, paths["old"], where)
                            rss = best.get((build, where, "memory"), (0, 0))
                            best[(build, where, "memory")] = (max(rss[0], built), max(rss[1], read))
            print()
            print("%d commits" % count)
            if figures:
                print("| %-9s | %-6s | %-40s | %11s | %11s | %8s | %11s | %11s |" % (
                    "figure", "where", "build", "korvid", "baseline", "ratio", "warm", "warm base"))
                print("|%s|%s|%s|%s|%s|%s|%s|%s|" % ("-" * 11, "-" * 8, "-" * 42, "-" * 13, "-" * 13, "-" * 10,
                                                     "-" * 13, "-" * 13))
            for kind, _, _, baseline in figures:
                for where in sides:
                    for build in builds:
                        seconds, partial = best[(build, where, kind)]
                        base, base_partial = best[(build, where, kind, "base")]
                        print("| %-9s | %-6s | %-40s | %11s | %11s | %7.2fx | %11s | %11s |" % (
                            kind, where, build[-40:], text_of(seconds, partial), text_of(base, base_partial),
                            seconds / base, text_of(best[(build, where, kind, "warm")], False),
                            text_of(best[(build, where, kind, "base", "warm")], False)))
            if figures:
                print("(baselines: get and enumerate, the same documents set by one commit; old, the first commit "
                      "alone; warm: the same reads again on the same state)")
            if "memory" in chosen:
                print("| %-9s | %-6s | %-40s | %11s | %11s |" % ("peak RSS", "where", "build", "state", "all read"))
                for where in sides:
                    for build in builds:
                        built, read = best[(build, where, "memory")]
                        print("| %-9s | %-6s | %-40s | %7.1f MiB | %7.1f MiB |" % ("old", where, build[-40:], built,
                                                                                   read))
                print("(the state of the head of the old history, then the same after reading each of its documents)")
            sys.stdout.flush()
    finally:
        if not options.cache:
            shutil.rmtree(cache, ignore_errors=True)


if __name__ == "__main__":
    main()
