"""The first reads of a state's documents on long histories, each next to
the same documents in a state that holds them in one commit, for one build
or for two in alternating runs (the one before a change and the one after).

    python3 tools/korvid_bench_reads.py [--sizes 3,4,5] [--cache FOLDER]
        [--runs R] [--builds BUILD[,BUILD]] [--budget SECONDS]

--sizes gives the histories as powers of ten; --cache the folder that keeps
the built files (reads_<shape>_10e<K>.kcdb), so that a rerun reuses them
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
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHILD_TIMEOUT = 3600

# (figure, file, baseline file, what the baseline is)
FIGURES = [
    ("get", "each", "one", "one commit"),
    ("enumerate", "each", "one", "one commit"),
    ("old", "old", "old0", "first commit alone"),
]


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
    name = "old0" if shape == "old0" else "%s_10e%d" % (shape, len(str(count)) - 1)
    path = os.path.join(cache, "reads_%s.kcdb" % name)
    if not os.path.exists(path):
        start = time.perf_counter()
        run([helper(build), "build", "old" if shape == "old0" else shape, path, "0" if shape == "old0" else str(count)])
        print("built %s in %.1f s" % (os.path.basename(path), time.perf_counter() - start), flush=True)
    return path


def figure(build, kind, path, budget):
    """(seconds, True when counted from part of the reads)."""
    warm(path)
    seconds, read, total = run([helper(build), kind, path, str(budget)])
    return float(seconds), int(read) < int(total)


def memory(build, path):
    warm(path)
    built, read, _ = run([helper(build), "memory", path])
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
    parser.add_argument("--cache")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--builds", default=os.path.join(TOP, "build"))
    parser.add_argument("--budget", type=float, default=30.0)
    options = parser.parse_args()
    builds = [os.path.abspath(b) for b in options.builds.split(",")]
    for build in builds:
        if not os.path.exists(helper(build)):
            sys.exit("build the helper in %s first: scripts/build release korvid_tools" % build)
    cache = options.cache or tempfile.mkdtemp(prefix="kvreads", dir="/tmp")
    os.makedirs(cache, exist_ok=True)
    try:
        for exponent in [int(word) for word in options.sizes.split(",")]:
            count = 10 ** exponent
            paths = {shape: history(builds[0], cache, shape, count) for shape in ("each", "one", "old", "old0")}
            best = {}

            def keep(key, value):
                old = best.get(key)
                if old is None or value[0] < old[0]:
                    best[key] = value
            for _ in range(options.runs):
                for build in builds:
                    for kind, shape, base, _ in FIGURES:
                        keep((build, kind), figure(build, kind, paths[shape], options.budget))
                        keep((build, kind, "base"), figure(build, kind, paths[base], options.budget))
                    built, read = memory(build, paths["old"])
                    rss = best.get((build, "memory"), (0, 0))
                    best[(build, "memory")] = (max(rss[0], built), max(rss[1], read))
            print()
            print("10^%d commits" % exponent)
            print("| %-9s | %-40s | %11s | %11s | %8s |" % ("figure", "build", "korvid", "baseline", "ratio"))
            print("|%s|%s|%s|%s|%s|" % ("-" * 11, "-" * 42, "-" * 13, "-" * 13, "-" * 10))
            for kind, _, _, baseline in FIGURES:
                for build in builds:
                    seconds, partial = best[(build, kind)]
                    base, base_partial = best[(build, kind, "base")]
                    print("| %-9s | %-40s | %11s | %11s | %7.2fx |" % (
                        kind, build[-40:], text_of(seconds, partial), text_of(base, base_partial), seconds / base))
            print("(baselines: get and enumerate, the same documents set by one commit; old, the first commit alone)")
            print("| %-9s | %-40s | %11s | %11s |" % ("peak RSS", "build", "state", "all read"))
            for build in builds:
                built, read = best[(build, "memory")]
                print("| %-9s | %-40s | %7.1f MiB | %7.1f MiB |" % ("old", build[-40:], built, read))
            print("(the state of the head of the old history, then the same after reading each of its documents)")
            sys.stdout.flush()
    finally:
        if not options.cache:
            shutil.rmtree(cache, ignore_errors=True)


if __name__ == "__main__":
    main()
