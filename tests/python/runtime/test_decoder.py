"""The typed decoder: every kind, its decoding path and its messages."""
import array
import math

import pytest

import korvid
import korvid_testing as t

T = korvid.Type
COLOR = ("enum", "Color", ["Red", "Green"])
NS_COLOR = ("enum", "ns::Color", ["Red", "Green"])
POINT = ("struct", "Point", [("x", T.DOUBLE), ("y", T.DOUBLE)])
DECODER = ":P_Korvid:P_KorvidDecoderErrors:"


class FloatSub(float):
    pass


class StrSub(str):
    pass


class DictSub(dict):
    pass


# object, type, (type text, what the value shows)
ACCEPTED = [
    (object(), T.VOID, ("void", None)),
    (True, T.BOOL, ("bool", True)),
    (True, T.INT8, ("int8", 1)),
    (False, T.UINT64, ("uint64", 0)),
    (255, T.UINT8, ("uint8", 255)),
    (65535, T.UINT16, ("uint16", 65535)),
    (2**64 - 1, T.UINT64, ("uint64", 2**64 - 1)),
    (-128, T.INT8, ("int8", -128)),
    (127, T.INT8, ("int8", 127)),
    (-2**63, T.INT64, ("int64", -2**63)),
    (3, T.DOUBLE, ("double", 3.0)),
    (3.4028234663852886e38, T.FLOAT, ("float", 3.4028234663852886e38)),
    (0.1, T.FLOAT, ("float", 0.10000000149011612)),
    (math.inf, T.FLOAT, ("float", math.inf)),
    ("a\0b", T.STRING, ("string", "a\0b")),
    (StrSub("x"), T.STRING, ("string", "x")),
    ([1, 2.5, 3], ("vec", T.FLOAT, 3), ("vec<float, 3>", None)),
    (b"abc", ("vec", T.UINT8, 3), ("vec<uint8, 3>", None)),  # bytes: a sequence of ints
    (bytearray(b"abc"), ("vec", T.UINT8, 3), ("vec<uint8, 3>", None)),
    ((1, "a"), ("tuple", T.INT64, T.STRING), ("tuple<int64, string>", "(1, 'a')")),
    ([1, "a"], ("tuple", T.INT64, T.STRING), ("tuple<int64, string>", "(1, 'a')")),
    (None, ("optional", T.INT64), ("optional<int64>", None)),
    ([], ("vector", T.INT64), ("vector<int64>", "[]")),
    ([3, 1, 3], ("set", T.INT64), ("set<int64>", None)),
    ({"a": 1}, ("map", T.STRING, T.INT64), ("map<string, int64>", "{'a': 1}")),
    (DictSub(b=2), ("map", T.STRING, T.INT64), ("map<string, int64>", "{'b': 2}")),
    (5, T.ANY, ("any", None)),
    ("Red", COLOR, ("Color", ".Red")),
    ("Color.Red", COLOR, ("Color", ".Red")),
    ("Color.Red.Blue", COLOR, ("Color", ".Red")),
    ("Red.", COLOR, ("Color", ".Red")),
    (1, COLOR, ("Color", ".Green")),
    (True, COLOR, ("Color", ".Green")),
    ("ns::Color.Red", NS_COLOR, ("ns::Color", ".Red")),
    ({"x": 2}, POINT, ("Point", "{x=2.0, y=0.0}")),
    ({}, POINT, ("Point", "{x=0.0, y=0.0}")),
]


@pytest.mark.parametrize("obj, spec, expected", ACCEPTED)
def test_accepted(obj, spec, expected):
    text, shown = t.check(obj, spec)
    assert text == expected[0]
    if expected[1] is not None:
        assert shown == expected[1]


def test_set_and_map_contents():
    assert t.check([3, 1, 3], ("set", T.INT64))[1] in ("{1, 3}", "[1, 3]", "(1, 3)")
    assert t.check(("a", "b", "a"), ("set", T.STRING)) == t.check(["b", "a"], ("set", T.STRING))
    assert t.check("aba", ("set", T.STRING)) == t.check(["b", "a"], ("set", T.STRING))  # its characters
    assert t.check({"k": 1, "j": 2}, ("set", T.STRING)) == t.check(["j", "k"], ("set", T.STRING))
    # A later equal key replaces the earlier value.
    assert t.check({1: 1, True: 2}, ("map", T.INT64, T.INT64))[1] == "{1: 2}"
    assert t.encode([[1, 2, 3], [4, 5, 6]], ("mat", T.DOUBLE, 2, 3)) == ((1, 2, 3), (4, 5, 6))


# object, type, expected message (after the domain and code)
REFUSED = [
    ({"a": [1, "x"]}, ("map", T.STRING, ("vector", T.INT64)),
     "0:expected type 'long', got 'str' while decoding 'checkValue.map.at(0).value.vector.at(1).int64'."),
    ([1, 2], ("vec", T.FLOAT, 3), "1:expected seq of size 3, got 2 while decoding 'checkValue.vec'."),
    # A str is a sequence of one-character strs, which no number kind takes.
    ("abc", ("vec", T.UINT8, 3), "0:expected type 'long', got 'str' while decoding 'checkValue.vec.at(0)'."),
    (b"ab", ("set", T.STRING), "0:expected type 'str', got 'int' while decoding 'checkValue.set.at(0).string'."),
    ([[1, 2], [3, 4], [5]], ("mat", T.DOUBLE, 3, 2), "1:expected seq of size 2, got 1 while decoding 'checkValue.mat'."),
    ([[1, 2], [3, "x"]], ("mat", T.DOUBLE, 2, 2),
     "0:expected type 'float', got 'str' while decoding 'checkValue.mat.at(1,1).double'."),
    ([5, 6], ("mat", T.DOUBLE, 2, 2), "1:expected seq of size 2, got 0 while decoding 'checkValue.mat'."),
    ((1,), ("tuple", T.INT64, T.STRING), "1:expected seq of size 2, got 1 while decoding 'checkValue.tuple'."),
    ({1, 2}, ("vector", T.INT64), "0:expected type 'seq type', got 'set' while decoding 'checkValue.vector'."),
    ((i for i in []), ("vector", T.INT64),
     "0:expected type 'seq type', got 'generator' while decoding 'checkValue.vector'."),
    (5, ("set", T.INT64), "0:expected type 'seq type', got 'int' while decoding 'checkValue.set'."),
    ([("a", 1)], ("map", T.STRING, T.INT64), "0:expected type 'dict', got 'list' while decoding 'checkValue.map'."),
    ({1: 1}, ("map", T.STRING, T.INT64),
     "0:expected type 'str', got 'int' while decoding 'checkValue.map.at(0).key.string'."),
    ("x", ("optional", T.INT64), "0:expected type 'long', got 'str' while decoding 'checkValue.optional.int64'."),
    (5, ("xarray", T.INT64), "0:expected type 'seq type', got 'int' while decoding 'checkValue.xarray'."),
    (1, T.BOOL, "0:expected type 'bool', got 'int' while decoding 'checkValue'."),
    (True, T.FLOAT, "0:expected type 'float', got 'bool' while decoding 'checkValue.float'."),
    (FloatSub(1.0), T.DOUBLE, "0:expected type 'float', got 'FloatSub' while decoding 'checkValue.double'."),
    (-1, T.UINT16, "10:Python As UnsignedLongLong failed while decoding 'checkValue.uint16'."),
    (2**64, T.UINT64, "10:Python As UnsignedLongLong failed while decoding 'checkValue.uint64'."),
    (65536, T.UINT16, "11:value is not in the range of 'uint16' while decoding 'checkValue.uint16'."),
    (256, T.UINT8, "11:value is not in the range of 'uint8' while decoding 'checkValue'."),
    (-129, T.INT8, "11:value is not in the range of 'int8' while decoding 'checkValue.int8'."),
    (128, T.INT8, "11:value is not in the range of 'int8' while decoding 'checkValue.int8'."),
    (2**63, T.INT64, "10:Python As LongLong failed while decoding 'checkValue.int64'."),
    (3.4028235e38, T.FLOAT, "11:value is not in the range of 'float' while decoding 'checkValue.float'."),
    (1e308, T.FLOAT, "11:value is not in the range of 'float' while decoding 'checkValue.float'."),
    (2**1024, T.FLOAT, "10:Python As double failed while decoding 'checkValue.float'."),
    (2**1024, T.DOUBLE, "10:Python As double failed while decoding 'checkValue.double'."),
    (5, T.STRING, "0:expected type 'str', got 'int' while decoding 'checkValue.string'."),
    (5, T.UUID, "0:expected type 'str', got 'int' while decoding 'checkValue.uuid'."),
    (5, T.BLOB_ID, "0:expected type 'str or blob_id', got 'int' while decoding 'checkValue.blob_id'."),
    (5, T.COMMIT_ID, "0:expected type 'str or commit_id', got 'int' while decoding 'checkValue.commit_id'."),
    (StrSub("AA=="), T.BLOB, "0:expected type 'buffer|str(base64)', got 'StrSub' while decoding 'checkValue.blob'."),
    (memoryview(b"abcdef")[::2], T.BLOB,
     "40:require a not empty continuous buffer of unsigned byte 'checkValue.blob.blob'."),
    ("Purple", COLOR, None),  # the registry's own error, below
    ("Shade.Red", COLOR,
     "22:expected enumeration named 'Color', got 'Shade' while decoding 'checkValue.enum('Color')'."),
    (".Red", COLOR, "22:expected enumeration named 'Color', got '' while decoding 'checkValue.enum('Color')'."),
    ("", COLOR, "21:empty enumeration case while decoding 'checkValue.enum('Color')'."),
    ("Color.Red", NS_COLOR,
     "22:expected enumeration named 'ns::Color', got 'Color' while decoding 'checkValue.enum('ns::Color')'."),
    (256, COLOR, "11:value is not in the range of 'uint8' while decoding 'checkValue.enum('Color')'."),
    (-1, COLOR, "10:Python As UnsignedLongLong failed while decoding 'checkValue.enum('Color')'."),
    (1.0, COLOR, "0:expected type 'str | int', got 'float' while decoding 'checkValue.enum('Color')'."),
    ({"z": 1}, POINT, "23:expected field 'z' for structure 'Point' while decoding 'checkValue.struct('Point')'."),
    ({1: 1}, POINT, "0:expected type 'str', got 'int' while decoding 'checkValue.struct('Point').at(0)'."),
    ({"x": "s"}, POINT, "0:expected type 'float', got 'str' while decoding 'checkValue.struct('Point').x.double'."),
    (5, POINT, "0:expected type 'mapping', got 'int' while decoding 'checkValue.struct('Point')'."),
    (1.5, ("variant", T.STRING, T.INT64),
     "0:expected type 'string|int64', got 'float' while decoding 'checkValue.variant'."),
    ("id", ("key", T.ANY_CONCEPT), "0:expected type 'Key', got 'str' while decoding 'checkValue'."),
    (frozenset(), T.ANY, "23:unhandled Python type 'frozenset' while decoding 'checkValue'."),
]


@pytest.mark.parametrize("obj, spec, message", [row for row in REFUSED if row[2]])
def test_refused(obj, spec, message):
    with pytest.raises(korvid.KorvidError) as caught:
        t.check(obj, spec)
    assert str(caught.value).endswith(DECODER + message), str(caught.value)
    error = korvid.Error.parse(str(caught.value))
    assert (error.component(), error.domain()) == ("P_Korvid", "P_KorvidDecoderErrors")


@pytest.mark.parametrize("obj, spec, message", [
    ("Purple", COLOR, ":Korvid.TypeEnumeration:TypeErrors:33:the case Purple is not defined for enum Color "
                      "[checkValue.enum('Color')]."),
    (2, COLOR, ":TypeErrors:34:the index 2 is not defined for enum Color [Korvid.EnumerationCase.make]."),
    (5, ("concept", "Dog"), ":P_Korvid.P_KorvidDecoder:PanicErrors:0:Panic: unhandled type Dog [checkValue]."),
    (5, T.ANY_CONCEPT, ":PanicErrors:0:Panic: unhandled type any_concept [checkValue]."),
    ("not a uuid", T.UUID, None),
    ("ab", T.BLOB_ID, None),
    ("A", T.BLOB, None),  # Base64 of a length that is not a multiple of 4
    ("AA\0=", T.BLOB, None),  # a NUL is not cut off: the parser sees it
    ("00000000-0000-0000-0000-000000000000\0x", T.UUID, None),
])
def test_refused_by_the_runtime(obj, spec, message):
    with pytest.raises(korvid.KorvidError) as caught:
        t.check(obj, spec)
    text = str(caught.value)
    assert DECODER not in text
    if message:
        assert text.endswith(message), text


@pytest.mark.parametrize("spec", [T.UUID, T.BLOB_ID, T.BLOB])
def test_text_without_utf8_on_identifier_paths(spec):
    with pytest.raises(korvid.KorvidError, match="^exception the text has no UTF-8 form$"):
        t.check("\udc80", spec)


def test_string_without_utf8_keeps_the_interpreter_error():
    with pytest.raises(UnicodeEncodeError):
        t.check("\udc80", T.STRING)
    with pytest.raises(UnicodeEncodeError):
        t.check({"\udc80": 1}, POINT)


@pytest.mark.parametrize("obj, spec, held", [
    (5, ("variant", T.STRING, T.INT64), "int64"),  # code 9 is tried before 15
    ("5", ("variant", T.STRING, T.INT64), "string"),
    (5, ("variant", T.DOUBLE, T.INT64), "int64"),
    (5.0, ("variant", T.DOUBLE, T.INT64), "double"),
    (True, ("variant", T.BOOL, T.INT64), "bool"),
    (1, ("variant", T.BOOL, T.INT64), "int64"),
    (2, ("variant", T.UINT8, T.INT64), "uint8"),
    (300, ("variant", T.UINT8, T.INT64), "int64"),
    ("x", ("variant", T.VOID, T.INT64), "void"),
    (1.5, ("variant", T.ANY, T.INT64), "any"),
    (1, ("variant", T.ANY, T.INT64), "int64"),
    ({}, ("variant", ("struct", "B", [("b", T.INT8)]), ("struct", "A", [("a", T.INT8)])), "B"),
    (None, T.ANY, "void"),
    ([1, "a"], T.ANY, "vector<int64|string>"),
])
def test_variant_and_any_selection(obj, spec, held):
    assert t.held(obj, spec) == held


def test_path_is_restored():
    for obj, spec in [([1, "x"], ("vector", T.INT64)), ({"a": 1}, ("map", T.STRING, T.STRING)),
                      (1.5, ("variant", T.STRING, T.INT64)), ([1], ("vector", T.INT64))]:
        assert t.path_after(obj, spec) == ["root", "inner"]


def test_buffers():
    for buffer in (b"ab", bytearray(b"ab"), memoryview(b"ab"), array.array("B", b"ab"), b""):
        assert t.check(buffer, T.BLOB)[0] == "blob"
    assert t.check("", T.BLOB)[0] == "blob"


class Emptying:
    """A sequence that empties a list when its length is read."""

    def __init__(self, target):
        self.target = target

    def __len__(self):
        self.target.clear()
        return 0

    def __getitem__(self, index):
        raise IndexError(index)


class ItemsMapping:
    """A mapping whose items() hands out a list it keeps."""

    def __init__(self, items):
        self.kept = items

    def __getitem__(self, key):
        raise KeyError(key)

    def keys(self):
        return []

    def items(self):
        return self.kept


class ItemsDict(dict):
    def __init__(self, items):
        super().__init__()
        self.kept = items

    def items(self):
        return self.kept


BAG = ("struct", "Bag", [("a", ("vector", T.INT64)), ("b", ("vector", T.INT64))])
VECTORS = ("map", T.STRING, ("vector", T.INT64))


@pytest.mark.parametrize("make, decode, spec, expected", [
    (ItemsMapping, t.check, BAG, ("Bag", "{a=[], b=[]}")),
    (ItemsMapping, t.loads, BAG, ("Bag", "{a=[], b=[]}")),
    (ItemsDict, t.check, VECTORS, ("map<string, vector<int64>>", "{'a': [], 'b': []}")),
    (ItemsDict, t.loads, VECTORS, ("map<string, vector<int64>>", "{'a': [], 'b': []}")),
    (lambda items: items, t.loads, VECTORS, ("map<string, vector<int64>>", "{'a': []}")),  # read as it shrinks
])
def test_items_changed_while_decoding(make, decode, spec, expected):
    # Decoding the first value empties the list the pairs came from; the
    # decoder reads its own copy (or stops where the list now ends).
    items = []
    items.extend([("a", Emptying(items)), ("b", Emptying(items))])
    assert decode(make(items), spec) == expected


def test_items_changed_while_deducing():
    items = []

    class Shrinking(list):
        def __len__(self):
            items.clear()
            return 0

    items.extend([("a", Shrinking()), ("b", 1)])
    assert t.deduce(ItemsDict(items)) == ("map<string, int64|vector<any>>", "{'a': [], 'b': 1}")
