"""The deducing decoder, the plain encoder and the exception translation."""
import math
import sys

import pytest

import korvid
import korvid_testing as t

T = korvid.Type


@pytest.mark.parametrize("obj, expected", [
    (True, ("bool", True)),
    (1, ("int64", 1)),
    (1.5, ("double", 1.5)),
    ("a", ("string", "a")),
    (None, ("void", None)),
    (b"ab", ("blob", None)),
    (bytearray(), ("blob", None)),
    ([], ("vector<any>", "[]")),
    (set(), ("set<int64>", None)),
    ({}, ("map<string, any>", "{}")),
    ((), ("tuple<>", "()")),
    ([1, 2], ("vector<int64>", "[1, 2]")),
    ([1, "a"], ("vector<int64|string>", "[1, 'a']")),
    ([1.5, 2], ("vector<double|int64>", None)),
    ((1, "a"), ("tuple<int64, string>", "(1, 'a')")),
    ({"a": 1, "b": "x"}, ("map<string, int64|string>", None)),
    ({1: "x"}, ("map<int64, string>", None)),
    ([[1], [2, 3]], ("vector<vector<int64>>", None)),
    ([[], [1]], ("vector<vector<any>|vector<int64>>", None)),
    ({1, "a"}, ("set<int64|string>", None)),
])
def test_deduced_types(obj, expected):
    text, shown = t.deduce(obj)
    assert text == expected[0]
    if expected[1] is not None:
        assert shown == expected[1]


@pytest.mark.parametrize("obj, message", [
    (frozenset(), "23:unhandled Python type 'frozenset' while decoding ''."),
    (T.INT64, "23:unhandled Python type 'korvid.TypeInt64' while decoding ''."),
    (range(3), "23:unhandled Python type 'range' while decoding ''."),
    (2**63, "10:Python As LongLong failed while decoding 'int64'."),
    ([[0], [2**64]], "10:Python As LongLong failed while decoding 'List.at(1).List.at(0).int64'."),
    ({"k": [1, frozenset()]}, "23:unhandled Python type 'frozenset' while decoding 'at(0).value.List.at(1)'."),
    ((1, {2: memoryview(b"abcd")[::2]}),
     "40:require a not empty continuous buffer of unsigned byte 'Tuple.at(1).at(0).value.blob'."),
])
def test_deduction_errors(obj, message):
    with pytest.raises(korvid.KorvidError) as caught:
        t.deduce(obj)
    assert str(caught.value).endswith(":P_Korvid:P_KorvidDecoderErrors:" + message), str(caught.value)


def test_deep_nesting_raises_recursion_error():
    nested = []
    for _ in range(100000):
        nested = [nested]
    with pytest.raises(RecursionError):
        t.deduce(nested)
    with pytest.raises(RecursionError):
        t.check(nested, T.ANY)


def test_container_of_one_variant_type_keeps_its_values():
    # Elements that already are values of the deduced variant element type
    # are not wrapped a second time.
    inner = ("variant", T.INT64, T.STRING)
    text, _ = t.check([1, "a"], ("vector", inner))
    assert text == "vector<int64|string>"
    assert t.deduce([[1, "a"], [2, "b"]])[0] == "vector<vector<int64|string>>"


@pytest.mark.parametrize("obj, spec, expected", [
    (None, T.VOID, None),
    (True, T.BOOL, True),
    (2**64 - 1, T.UINT64, 2**64 - 1),
    (-128, T.INT8, -128),
    (255, T.UINT8, 255),
    (0.1, T.FLOAT, 0.10000000149011612),
    (math.inf, T.FLOAT, math.inf),
    ("a\0b", T.STRING, "a\0b"),
    ([1, 2.5, 3], ("vec", T.FLOAT, 3), (1.0, 2.5, 3.0)),
    ([1, 2, 3, 4], ("vec", T.UINT8, 4), (1, 2, 3, 4)),
    ([[1, 2, 3], [4, 5, 6]], ("mat", T.INT32, 2, 3), ((1, 2, 3), (4, 5, 6))),
    ([], ("mat", T.INT32, 0, 3), ()),
])
def test_plain_encoder(obj, spec, expected):
    assert t.encode(obj, spec) == expected
    assert type(t.encode(obj, spec)) is type(expected)


def test_plain_encoder_nan():
    assert math.isnan(t.encode(math.nan, T.FLOAT))


@pytest.mark.parametrize("code, kind", [(-2, IndexError), (-1, KeyError), (0, korvid.KorvidError),
                                        (7, korvid.KorvidError), (-3, korvid.KorvidError)])
def test_translation_by_code(code, kind):
    with pytest.raises(kind) as caught:
        t.raise_error(code)
    assert type(caught.value) is kind
    # The what-text is the first argument (a KeyError's str() adds quotes).
    error = korvid.Error.parse(caught.value.args[0])
    assert (error.component(), error.domain(), error.code(), error.message()) == \
        ("Korvid.Test", "TestErrors", code, "a message: with colons")


def test_translation_of_other_exceptions():
    with pytest.raises(korvid.KorvidError, match="^exception std text$"):
        t.raise_error(1000)
    with pytest.raises(korvid.KorvidError, match="^unknown exception$"):
        t.raise_error(1001)
    # A result returned while a Python error is pending becomes that error.
    with pytest.raises(ValueError, match="left pending"):
        t.pending_error()


def test_reference_counts_stay_balanced():
    watched = [None, True, False, 5, "x"]
    specs = [(None, T.VOID), (True, T.BOOL), ([None, True, 5], ("vector", T.ANY)),
             ({"x": [True, None]}, ("map", T.STRING, ("vector", ("optional", T.BOOL)))),
             ("x", ("variant", T.INT64, T.STRING))]

    def calls():
        for obj, spec in specs:
            t.check(obj, spec)
            t.deduce(obj)
        t.encode(None, T.VOID), t.encode(True, T.BOOL), t.encode(False, T.BOOL)
        for bad, spec in [("x", ("vector", T.INT64)), (5, ("variant", T.STRING, T.BOOL)), ({True: 1}, T.ANY)]:
            try:
                t.check(bad, spec)
            except korvid.KorvidError:
                pass

    calls()
    counted = sys.getrefcount(None) < 2**29
    before = [sys.getrefcount(o) for o in watched]
    for _ in range(2000):
        calls()
    if counted:
        assert [sys.getrefcount(o) for o in watched] == before
