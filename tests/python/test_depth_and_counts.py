"""Values and types nested past what the readers take, and counts and indices
outside 0 ... 2^64 - 1: each ends in a result or a clear exception, never in
a crash or a wrapped number. The deep cases run in a child interpreter, so a
crash fails its test instead of the whole run."""
import os
import subprocess
import sys
import textwrap

import pytest

import korvid

T = korvid.Type
DEPTH_ERROR = "nests deeper than 256 levels"


def run_child(body, *arguments, prelude="", timeout=300):
    """Runs `prelude` then `body` in a new interpreter with this one's module
    path; gives its output lines. The child prints one line per check."""
    script = "import sys, threading\nimport korvid\nT = korvid.Type\n" + prelude + textwrap.dedent(body)
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
    done = subprocess.run([sys.executable, "-c", script, *arguments], capture_output=True, text=True,
                          timeout=timeout, env=env)
    assert done.returncode == 0, done.stdout + done.stderr
    return done.stdout.splitlines()


# What the child runs first: deep chains of vector<any> and the walks over them.
WALKS = """
TA = korvid.TypeVector(T.ANY)
V = korvid.Value

def chain(levels):
    v = korvid.ValueVector(TA, [])
    for _ in range(levels):
        v = korvid.ValueVector(TA, [v])
    return v

def deep_type(levels):
    t = T.INT32
    for _ in range(levels):
        t = korvid.TypeVector(t)
    return t

WALKS = {
    "json_encode": V.json_encode, "repr": repr, "str": str, "encode": V.encode, "hexdigest": V.hexdigest,
    "to_xml_string": V.to_xml_string, "copy": V.copy, "eq": lambda v: v == V.copy(v), "hash": hash,
    "lt": lambda v: v < korvid.ValueVector(TA, [v]), "dumps": V.dumps, "dumps_json": lambda v: V.dumps(v, json=True),
    "succ": V.succ, "collect_blob_ids": V.collect_blob_ids,
    "append": lambda v: korvid.ValueVector(TA, []).append(v),
    "in_set": lambda v: korvid.ValueSet(korvid.TypeSet(T.ANY), [v]),
}

def outcome(call):
    try:
        call()
        return "ok"
    except (korvid.KorvidError, RecursionError) as e:
        return type(e).__name__ + (" depth" if "nests deeper than 256 levels" in str(e) else " other: " + str(e))
    except TypeError as e:
        # Plain Python data has no set of lists.
        return "TypeError " + str(e)
"""


# The sanitizer's frames take several times the room, so a sanitized module
# gets eight times the small stack.
SMALL_STACK = 256 * 1024 * (8 if "libasan" in os.environ.get("LD_PRELOAD", "") else 1)


@pytest.mark.parametrize("stack", [None, SMALL_STACK], ids=["main", "small"])
def test_every_walk_over_a_deep_value_ends(stack):
    lines = run_child("""
    def run():
        for levels in (100, 100000):
            v = chain(levels)
            for name, walk in WALKS.items():
                print(levels, name, outcome(lambda: walk(v)))
    stack = %r
    if stack is None:
        run()
    else:
        threading.stack_size(stack)
        thread = threading.Thread(target=run)
        thread.start()
        thread.join()
    """ % (stack,), prelude=WALKS)
    assert len(lines) == 2 * 16
    for line in lines:
        levels, name, result = line.split(" ", 2)
        # 100 vectors in anys are 201 levels, 100000 of them far past the bound;
        # storing a deep value walks nothing that recurses.
        if levels == "100" or name == "append":
            assert result == "ok", line
        else:
            assert result == ("RecursionError depth" if name.startswith("dumps") else "KorvidError depth"), line


def test_deep_types_and_their_values_end():
    lines = run_child("""
    deep = deep_type(100000)
    print(outcome(lambda: str(deep)))
    print(outcome(lambda: repr(deep)))
    print(outcome(lambda: T.hexdigest(deep)))
    print(outcome(lambda: V.create(korvid.TypeTuple([T.INT8, korvid.TypeTuple([deep])]))))
    print(outcome(lambda: korvid.ValueVector(deep, [])))
    nested = []
    for _ in range(1000):
        nested = [nested]
    print(outcome(lambda: korvid.ValueVector(deep, nested)))
    """, prelude=WALKS)
    assert lines[:2] == ["KorvidError depth"] * 2
    assert lines[2] == "ok"                 # the digest of a type is that of its runtime id
    assert lines[3] == "ok"                 # tuples of default values: the type alone is deep
    assert lines[4] == "ok"                 # an empty vector walks nothing
    assert lines[5] == "RecursionError depth"


def test_deep_python_data_ends_whatever_the_recursion_limit():
    lines = run_child("""
    sys.setrecursionlimit(10**6)
    for depth in (100, 20000):
        nested = 1
        for _ in range(depth):
            nested = [nested]
        try:
            korvid.Value.deduce(nested)
            print(depth, "ok")
        except RecursionError as e:
            print(depth, "RecursionError", str(e))
    """)
    assert lines[0] == "100 ok"
    assert lines[1] == "20000 RecursionError the value nests deeper than 256 levels while deducing a korvid value"


def test_releasing_a_value_a_million_deep():
    lines = run_child("""
    TA = korvid.TypeVector(T.ANY)
    v = korvid.ValueVector(TA, [])
    t = T.INT8
    for _ in range(10**6):
        v = korvid.ValueVector(TA, [v])
        t = korvid.TypeOptional(t)
    del v, t
    print("released")
    """)
    assert lines == ["released"]


# Random values and types, built the way a program would, up to 10^5 levels
# deep; KORVID_DEEP_FUZZ=N runs N rounds instead of a few.
FUZZ = WALKS + """
import random
rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 0

def random_value(rng, levels):
    # Built from the inside out: one container kind per level.
    value, type_ = korvid.ValueInt32(rng.randrange(100)), T.INT32
    for _ in range(levels):
        kind = rng.randrange(7)
        if kind == 0:
            value, type_ = korvid.ValueAny(value), T.ANY
        elif kind == 1:
            type_ = korvid.TypeVector(type_)
            value = korvid.ValueVector(type_, [value])
        elif kind == 2 and not isinstance(value, korvid.ValueOptional):
            # (An optional given to the constructor is copied, not held.)
            type_ = korvid.TypeOptional(type_)
            value = korvid.ValueOptional(type_, value)
        elif kind == 3:
            type_ = korvid.TypeTuple([T.INT8, type_])
            value = korvid.ValueTuple(type_, [1, value])
        elif kind == 4:
            type_ = korvid.TypeMap(T.STRING, type_)
            value = korvid.ValueMap(type_, {"k": value})
        elif kind == 5:
            type_ = korvid.TypeSet(type_)
            value = korvid.ValueSet(type_, [value])
        else:
            type_ = korvid.TypeXArray(type_)
            value = korvid.ValueXArray(type_, [value])
    return value, type_

WALKS["type_str"] = lambda v: str(v.type())
WALKS["type_hexdigest"] = lambda v: T.hexdigest(v.type())
WALKS["create"] = lambda v: V.create(v.type())

def check(rng, levels):
    try:
        value, _ = random_value(rng, levels)
    except (korvid.KorvidError, RecursionError) as e:
        # Building stops only at the bound: sets and maps order their members.
        assert "nests deeper than 256 levels" in str(e), e
        return
    for name, walk in WALKS.items():
        result = outcome(lambda: walk(value))
        assert result in ("ok", "KorvidError depth", "RecursionError depth") or (
            name == "dumps" and result.startswith("TypeError") and "unhashable" in result), (levels, name, result)
    print(levels, "checked")

rng = random.Random(20240601)
sizes = [1, 2, 50, 120, 127, 128, 129, 255, 256, 257, 300, 1000, 10**5]
for _ in range(rounds):
    sizes.append(rng.choice([rng.randrange(1, 400), rng.randrange(1, 10**5)]))
for levels in sizes:
    check(rng, levels)
"""


def test_random_deep_values_and_types_end_in_a_result_or_a_clear_error():
    rounds = int(os.environ.get("KORVID_DEEP_FUZZ", "0"))
    lines = run_child(FUZZ, str(rounds), timeout=600 + 30 * rounds)
    assert len(lines) >= 1


# Counts and indices outside 0 ... 2^64 - 1 raise OverflowError, never wrap.
def five_int32s():
    sink = korvid.StreamWriterBlob()
    korvid.StreamBinaryWriter(sink.stream_raw_writing()).write_int32s([1, 2, 3, 4, 5], 5)
    source = korvid.StreamReaderBlob(sink.blob())
    return source, korvid.StreamBinaryReader(source.stream_raw_reading())


def vector(values):
    return korvid.ValueVector(korvid.TypeVector(T.INT64), values)


COUNTS = [
    ("read_int32s", lambda n: five_int32s()[1].read_int32s(n)),
    ("read_int32s size=", lambda n: five_int32s()[1].read_int32s(size=n)),
    ("Path.from_index", korvid.Path.from_index),
    ("Path.from_element", korvid.Path.from_element),
    ("Path.index", lambda n: korvid.Path().index(n)),
    ("Path.element", lambda n: korvid.Path().element(n)),
    ("ValueVector.resize", lambda n: vector([1, 2]).resize(n)),
    ("ValueVector.reserve", lambda n: vector([1, 2]).reserve(n)),
    ("ValueVector.exchange", lambda n: vector([1, 2]).exchange(0, n)),
    ("ValueXArray.position", lambda n: korvid.ValueXArray(korvid.TypeXArray(T.INT8), [1]).position(n)),
    ("ValueTuple.at", lambda n: korvid.ValueTuple(korvid.TypeTuple([T.INT8]), [1]).at(n)),
    ("ValueMat.at", lambda n: korvid.ValueMat(korvid.TypeMat(T.FLOAT, 2, 2)).at(n, 0)),
    ("ValueMat.set", lambda n: korvid.ValueMat(korvid.TypeMat(T.FLOAT, 2, 2)).set(0, n, 1.0)),
    ("TypeMat", lambda n: korvid.TypeMat(T.FLOAT, n, 2)),
]


@pytest.mark.parametrize("name, call", COUNTS, ids=[c[0] for c in COUNTS])
@pytest.mark.parametrize("count", [-1, -2**64, 2**64, 2**64 + 2, 2**100])
def test_counts_outside_the_64_bit_range_raise_overflow_error(name, call, count):
    with pytest.raises(OverflowError):
        call(count)


@pytest.mark.parametrize("name, call", COUNTS, ids=[c[0] for c in COUNTS])
def test_counts_that_are_no_ints_raise_type_error(name, call):
    with pytest.raises(TypeError):
        call(1.0)


def test_what_a_refused_count_leaves():
    source, reader = five_int32s()
    with pytest.raises(OverflowError):
        reader.read_int32s(2**64 + 2)
    assert list(reader.read_int32s(5)) == [1, 2, 3, 4, 5]
    v = vector([1, 2])
    with pytest.raises(OverflowError):
        v.resize(2**64 + 1)
    assert v == [1, 2]
    assert repr(korvid.Path.from_index(2**64 - 1)) == "[18446744073709551615]"


# A map component's key must be of the map's key type; an entry that more
# components follow is the (key, value) tuple.
def test_check_type_through_map_keys_and_entries():
    ints = korvid.TypeMap(T.INT32, T.STRING)
    one = korvid.ValueInt32(1)
    const = lambda path: path.const()
    assert const(korvid.Path.from_key(one)).check_type(ints) == T.STRING
    assert const(korvid.Path.from_entry(one)).check_type(ints) == T.STRING
    assert const(korvid.Path.from_entry(one).index(0)).check_type(ints) == T.INT32
    assert const(korvid.Path.from_entry(one).index(1)).check_type(ints) == T.STRING
    for path in (korvid.Path.from_key("a"), korvid.Path.from_entry("a"), korvid.Path.from_entry("a").index(0)):
        with pytest.raises(korvid.KorvidError, match=r":Korvid\.Path:TypeErrors:110:expected int32, got string "
                                                     r"\[check_type\]\.$"):
            const(path).check_type(ints)
    with pytest.raises(korvid.KorvidError, match=r"PathErrors:10:Tuple2 is out of range"):
        const(korvid.Path.from_entry(one).index(2)).check_type(ints)


UNSIGNED = [korvid.ValueUInt8, korvid.ValueUInt16, korvid.ValueUInt32, korvid.ValueUInt64]


@pytest.mark.parametrize("cls", UNSIGNED)
@pytest.mark.parametrize("text, result", [
    ("-1", None), (" -1", None), ("\t\n-5", None), ("-0", None), (" +5", 5), ("  7", 7),
])
def test_unsigned_try_parse_refuses_a_minus(cls, text, result):
    parsed = cls.try_parse(text)
    assert (parsed is None) if result is None else (parsed == result)

