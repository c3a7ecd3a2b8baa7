"""The deep decoder: plain Python data read back against a type."""
import pytest

import korvid
import korvid_testing as t

T = korvid.Type
NIL = "00000000-0000-0000-0000-000000000000"
ID = "0f0e0d0c-0b0a-0908-0706-050403020100"
ANIMAL = ("concept", "Zoo::Animal")
DOG = ("concept", "Zoo::Dog", ANIMAL)
STONE = ("concept", "Zoo::Stone")
COLOR = ("enum", "Color", ["Red", "Green"])
POINT = ("struct", "Point", [("x", T.DOUBLE), ("y", T.DOUBLE)])


@pytest.mark.parametrize("obj, spec, expected", [
    (5, T.INT64, ("int64", 5)),
    ({"a": 1}, T.VOID, ("void", None)),
    ([1, 2.5, 3], ("vec", T.FLOAT, 3), ("vec<float, 3>", None)),
    ((7, "x"), ("tuple", T.INT32, T.STRING), ("tuple<int32, string>", "(7, 'x')")),
    ([7, "x"], ("tuple", T.INT32, T.STRING), ("tuple<int32, string>", "(7, 'x')")),
    (None, ("optional", ("optional", T.INT64)), ("optional<optional<int64>>", None)),
    (["a", "b"], ("vector", T.STRING), ("vector<string>", "['a', 'b']")),
    ("ab", ("vector", T.STRING), ("vector<string>", "['a', 'b']")),  # a str: its characters
    (b"ab", ("vector", T.UINT8), ("vector<uint8>", "[97, 98]")),
    ([], ("vector", T.INT32), ("vector<int32>", "[]")),
    ((), ("set", T.INT32), ("set<int32>", None)),
    ("", ("set", T.INT32), ("set<int32>", None)),
    ({"a": 1}, ("map", T.STRING, T.INT32), ("map<string, int32>", "{'a': 1}")),
    ([("a", 1), ("a", 2)], ("map", T.STRING, T.INT32), ("map<string, int32>", "{'a': 2}")),
    ([["a", 1, "ignored"]], ("map", T.STRING, T.INT32), ("map<string, int32>", "{'a': 1}")),
    (".Red", COLOR, ("Color", ".Red")),  # the first part is not looked at
    ("Color.Red", COLOR, ("Color", ".Red")),
    ("Other.Red", COLOR, ("Color", ".Red")),
    ({}, POINT, ("Point", "{x=0.0, y=0.0}")),
    (5, ("variant", T.INT64, T.INT32), ("int64|int32", "5")),
    (5, T.ANY, ("any", "Any(5)")),
    (None, T.ANY, ("any", "Any(void)")),
])
def test_loads(obj, spec, expected):
    text, shown = t.loads(obj, spec)
    assert text == expected[0]
    if expected[1] is not None:
        assert shown == expected[1]


@pytest.mark.parametrize("obj, spec, message", [
    ("5", T.INT64, "0:expected type 'long', got 'str' while decoding 'int64'."),
    ([1, 2], ("vec", T.FLOAT, 3), "1:expected seq of size 3, got 2 while decoding 'vec'."),
    ({}, ("vec", T.FLOAT, 3), "0:expected type 'seq type', got 'dict' while decoding 'vec'."),
    # A str is a sequence of one-character strs.
    ("abc", ("vec", T.FLOAT, 3), "0:expected type 'float', got 'str' while decoding 'vec.at(0).float'."),
    ([[1, 2, 3], [4, 5]], ("mat", T.DOUBLE, 2, 3), "1:expected seq of size 3, got 2 while decoding 'mat'."),
    ((7,), ("tuple", T.INT32, T.STRING), "1:expected seq of size 2, got 1 while decoding 'tuple'."),
    ([True, 1], ("vector", T.BOOL), "0:expected type 'bool', got 'int' while decoding 'vector.at(1)'."),
    ((("a", 1),), ("map", T.STRING, T.INT32), "0:expected type 'dict or list', got 'tuple' while decoding ''."),
    ({"a": "x"}, ("map", T.STRING, T.INT32),
     "0:expected type 'long', got 'str' while decoding 'MapAsDict.at(0).value.int32'."),
    ([("a",)], ("map", T.STRING, T.INT32), "1:expected seq of size 2, got 1 while decoding 'MapAsList.at(0)'."),
    ([5], ("map", T.STRING, T.INT32), "1:expected seq of size 2, got 0 while decoding 'MapAsList.at(0)'."),
    ([[], []], ("xarray", T.INT32), "1:expected seq of size 3, got 2 while decoding 'xarray'."),
    ({"instanceId": ID, "runtimeId": NIL}, ("key", DOG),
     "0:expected type 'seq type', got 'dict' while decoding 'key.concept'."),
    ((5, NIL), ("key", DOG), "0:expected type 'str', got 'int' while decoding 'key.concept.instanceId.uuid'."),
    ("Red", COLOR, "20:malformed enumeration case 'Red' while decoding 'enum('Color')'."),
    ("a.b.Red", COLOR, "20:malformed enumeration case 'a.b.Red' while decoding 'enum('Color')'."),
    (5, COLOR, "0:expected type 'str', got 'int' while decoding 'enum('Color')'."),
    ({"z": 1}, POINT, "23:expected field 'z' for structure 'Point' while decoding 'struct('Point')'."),
    ({1: 1}, POINT, "0:expected type 'str', got 'int' while decoding 'struct('Point').at(0)'."),
    ([1], ("variant", T.INT32, T.STRING), "0:expected type 'int32|string', got 'list' while decoding 'variant'."),
])
def test_loads_refused(obj, spec, message):
    with pytest.raises(korvid.KorvidError) as caught:
        t.loads(obj, spec)
    assert str(caught.value).endswith(":P_Korvid:P_KorvidDecoderErrors:" + message), str(caught.value)


@pytest.mark.parametrize("obj, spec, message", [
    # The refusal names the case, without the point.
    (".Blue", COLOR, ":TypeErrors:33:the case Blue is not defined for enum Color [enum('Color')]."),
    (5, ("concept", "Zoo::Alone"), ":P_Korvid.P_KorvidDeepDecoder:PanicErrors:0:Panic: unhandled type Zoo::Alone []."),
    ((["not a uuid"], [], {}), ("xarray", T.INT32), None),
])
def test_loads_refused_by_the_runtime(obj, spec, message):
    with pytest.raises(korvid.KorvidError) as caught:
        t.loads(obj, spec)
    if message:
        assert str(caught.value).endswith(message), str(caught.value)


def test_interpreter_errors_pass_through():
    with pytest.raises(TypeError):
        t.loads(5, ("set", T.INT32))
    # A list or a str passes the mapping check and has no items().
    for obj in ([1], "xy"):
        with pytest.raises(AttributeError, match="'%s' object has no attribute 'items'" % type(obj).__name__):
            t.loads(obj, POINT)


def test_keys():
    t.type(DOG), t.type(STONE)
    # A key of the nil concept passes every key kind without a test.
    for spec in (("key", DOG), ("key", T.ANY_CONCEPT), ("key", ("club", "Zoo::Pets", [DOG]))):
        instance, concept = t.loads((ID, NIL), spec, dump=True)
        assert (instance, concept) == (ID, NIL)
    puppy = ("concept", "Zoo::Puppy", DOG)
    for spec, concept in [(("key", DOG), DOG), (("key", DOG), puppy), (("key", ANIMAL), puppy),
                          (("key", T.ANY_CONCEPT), STONE), (("key", ("club", "Zoo::Pets", [DOG])), puppy)]:
        assert t.loads((ID, t.runtime_id(concept)), spec, dump=True) == (ID, t.runtime_id(concept))
    for spec, concept, message in [
        (("key", DOG), ANIMAL, "26:concept 'Zoo::Animal' is not a descendant of 'Zoo::Dog' while decoding 'key.concept'."),
        (("key", DOG), STONE, "26:concept 'Zoo::Stone' is not a descendant of 'Zoo::Dog' while decoding 'key.concept'."),
        (("key", ("club", "Zoo::Pets", [DOG])), ANIMAL,
         "24:the concept 'Zoo::Animal' is neither a member of club 'Zoo::Pets' nor a descendant of a member while "
         "decoding 'key.club'."),
    ]:
        with pytest.raises(korvid.KorvidError) as caught:
            t.loads((ID, t.runtime_id(concept)), spec)
        assert str(caught.value).endswith(":P_Korvid:P_KorvidDecoderErrors:" + message), str(caught.value)
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:85:"):
        t.loads((ID, "12345678-1234-1234-1234-123456789abc"), ("key", T.ANY_CONCEPT))


def test_round_trips():
    cases = [
        ([3, 1, 2], ("set", T.INT64)),
        ({"b": 1, "a": 2}, ("map", T.STRING, T.INT64)),
        ({"x": 1.5}, POINT),
        ("Green", COLOR),
        ([[1, 2], [3, 4]], ("mat", T.INT8, 2, 2)),
        (b"ab", T.BLOB),
    ]
    for obj, spec in cases:
        for json in (False, True):
            dumped = t.dumps(obj, spec, json=json)
            assert t.loads(dumped, spec, dump=True) == t.dumps(obj, spec), (spec, json)
    # An xarray's positions are drawn anew by each typed decode: read back
    # its own dump, it keeps them.
    for json in (False, True):
        dumped = t.dumps([5, 6], ("xarray", T.INT64), json=json)
        plain = t.loads(dumped, ("xarray", T.INT64), dump=True)
        assert plain[0] == list(dumped[0]) and plain[1] == [] and sorted(plain[2].values()) == [5, 6]
        assert t.loads(plain, ("xarray", T.INT64), dump=True) == plain
    positions, deleted, elements = t.loads(([], [], {}), ("xarray", T.INT32), dump=True)
    assert (positions, deleted, elements) == ([], [], {})
