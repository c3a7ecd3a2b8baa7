"""The deep decoder past the nesting the readers take, and BSON documents
whose declared lengths are not the bytes they span, with the fixture
registry of korvid_testing."""
import os
import subprocess
import sys

import pytest

import korvid
import korvid_testing as t

T = korvid.Type
V = korvid.Value


def test_the_deep_decoder_stops_at_the_bound():
    # In a child: a crash fails this test, not the run.
    script = """
import korvid, korvid_testing as t
deep = korvid.Type.INT32
for _ in range(100000):
    deep = korvid.TypeVector(deep)
nested = []
for _ in range(1000):
    nested = [nested]
try:
    korvid.Value.loads(nested, deep, t.definitions())
    print("ok")
except RecursionError as e:
    print("RecursionError", e)
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p)))
    assert done.returncode == 0, done.stdout + done.stderr
    assert done.stdout.strip() == "RecursionError the value nests deeper than 256 levels while decoding a korvid value"


def test_bson_documents_of_a_wrong_length_are_refused():
    d = t.definitions()
    pair = t.type(("struct", "Dl::Pair", [("a", T.INT32), ("b", ("vector", T.INT32))]))
    value = korvid.ValueStructure(pair, {"a": 1, "b": [2, 3]})
    exact = bytes(V.bson_encode(value).encoded())
    assert V.bson_decode(korvid.ValueBlob(exact), pair, d) == value
    for change in (1, -1):
        wrong = bytes([exact[0] + change]) + exact[1:]
        with pytest.raises(korvid.KorvidError, match=r":JsonValueDecoderErrors:11:.*document length"):
            V.bson_decode(korvid.ValueBlob(wrong), pair, d)
