"""The KTL guide (docs/ktl.md) and the Python demo stay true: every ktl block
of the guide parses, every block marked refused gives the errors of the text
block after it, every python block runs and prints what its comments say,
and tools/korvid_demo.py runs end to end, stops its server and leaves no
folder behind, its server stepping on after a False step."""
import contextlib
import importlib.util
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pytest

import korvid

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GUIDE = os.path.join(TOP, "docs", "ktl.md")
DEMO = os.path.join(TOP, "tools", "korvid_demo.py")
FENCE = re.compile(r"^```([^\n`]*)\n(.*?)^```$", re.M | re.S)
# The suites also run from a copy of tests/python alone, outside the checkout.
IN_CHECKOUT = os.path.exists(os.path.join(TOP, "CMakeLists.txt"))
pytestmark = pytest.mark.skipif(not IN_CHECKOUT, reason="the guide and the demo are in the checkout only")


def blocks():
    """(info string, text, line of the opening fence) of every fenced block."""
    if not IN_CHECKOUT:
        return []
    with open(GUIDE, encoding="utf-8") as guide:
        content = guide.read()
    return [(m.group(1).strip(), m.group(2), content.count("\n", 0, m.start()) + 1) for m in FENCE.finditer(content)]


def parse(text):
    builder = korvid.KTLBuilder()
    builder.append("guide.ktl", text)
    report, ktl, definitions = builder.parse()
    return [str(error) for error in report.errors()], definitions


def test_the_guide_has_the_blocks_it_promises():
    kinds = [info for info, _, _ in blocks()]
    assert set(kinds) <= {"ktl", "ktl refused", "text", "python"}, kinds
    assert kinds.count("ktl") >= 10 and "ktl refused" in kinds and "python" in kinds
    # Each refused block is followed by the errors it gives.
    for index, kind in enumerate(kinds):
        if kind == "ktl refused":
            assert kinds[index + 1] == "text"


KTL = [(line, text) for info, text, line in blocks() if info == "ktl"]
REFUSED = [(line, text, after[1]) for (info, text, line), after in zip(blocks(), blocks()[1:])
           if info == "ktl refused"]


@pytest.mark.parametrize("line, text", KTL, ids=[f"line {line}" for line, _ in KTL])
def test_ktl_blocks_parse(line, text):
    errors, definitions = parse(text)
    assert errors == [] and definitions is not None


@pytest.mark.parametrize("line, text, expected", REFUSED, ids=[f"line {line}" for line, _, _ in REFUSED])
def test_refused_blocks_give_the_errors_shown(line, text, expected):
    errors, definitions = parse(text)
    assert errors == expected.splitlines() and definitions is None


def printed_claims(code):
    """What the block says it prints: the comment after a print call on its
    line, and the comment lines that follow such a line without a gap."""
    claims, after_print = [], False
    for line in code.splitlines():
        stripped = line.strip()
        if stripped.startswith("# ") and after_print:
            claims.append(stripped[2:])
            continue
        after_print = "print(" in line
        if after_print and "  # " in line:
            claims.append(line.split("  # ", 1)[1])
    return claims


def test_python_blocks_run_and_print_what_they_say(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    namespace = {"__name__": "guide"}
    python = [(line, text) for info, text, line in blocks() if info == "python"]
    assert python
    for line, code in python:
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            exec(compile(code, f"{GUIDE}:{line}", "exec"), namespace)
        printed = out.getvalue().splitlines()
        # Every claim is printed, in the order the block gives them.
        remaining = iter(printed)
        for claim in printed_claims(code):
            assert any(claim == seen for seen in remaining), (line, claim, printed)


@pytest.mark.parametrize("code, claims", [
    ('print(1)  # 1\nprint(2)\n# 2\n# 3\n\n# not printed\nx = 1\n# neither', ["1", "2", "3"]),
    ('for a in b:\n    print(a)\n# one\n# two', ["one", "two"]),
    ('x = 1  # a comment\n# another', []),
])
def test_the_claims_read_from_a_block(code, claims):
    assert printed_claims(code) == claims


def test_the_demo_runs_end_to_end():
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [
        os.path.dirname(korvid.__file__), os.environ.get("PYTHONPATH")])))
    done = subprocess.run([sys.executable, DEMO], capture_output=True, text=True, timeout=60, env=environment)
    assert done.returncode == 0, done.stderr
    out = done.stdout
    for step in ("KTL text to a registry", "a commit database on a file", "its conflict resolved",
                 "Served on a UNIX socket"):
        assert step in out
    for outcome in ("one head left: True", "the same as the server: True", "server stopped, 0 client threads left"):
        assert outcome in out
    assert out.count("Col du Lautaret: 2057.5 m") == 3
    (folder,) = re.findall(r"Waiting at (\S+)/socket", out)
    assert not os.path.exists(folder)


class FirstAcceptsFail:
    """A server whose next accepts fail, as they do out of descriptors: step()
    answers False and the server stays usable."""

    def __init__(self, server, failures):
        self.server = server
        self.failures = failures

    def step(self, timeout_in_sec=1):
        if self.failures:
            self.failures -= 1
            return False
        return self.server.step(timeout_in_sec)

    def __getattr__(self, name):
        return getattr(self.server, name)


def test_the_demo_server_serves_on_after_a_false_step(tmp_path):
    spec = importlib.util.spec_from_file_location("korvid_demo", DEMO)
    demo = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(demo)
    path = str(tmp_path / "served.db")
    korvid.CommitDatabase.create(path).close()
    folder = tempfile.mkdtemp(prefix="kv", dir="/tmp")
    served = demo.Served(path, folder)
    try:
        failing = FirstAcceptsFail(served.server, 2)
        served.server = failing
        deadline = time.monotonic() + 5
        while failing.failures and time.monotonic() < deadline:
            time.sleep(0.01)
        assert failing.failures == 0
        served.driver.join(0.2)
        assert served.driver.is_alive()
        remote = korvid.CommitDatabase.connect_local(served.address)
        assert remote.commit_ids() == set()
        remote.close()
    finally:
        assert served.stop() == 0
        shutil.rmtree(folder, ignore_errors=True)
    assert not served.driver.is_alive()
