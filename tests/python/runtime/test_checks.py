"""The typed checks, call arguments and the rich comparison of values."""

import pytest

import korvid
import korvid_testing as t

T = korvid.Type
LT, LE, EQ, NE, GT, GE = range(6)


@pytest.mark.parametrize("obj, spec, other, op, expected", [
    (5, T.INT8, 5, EQ, True),
    (5, T.INT8, 7, LT, True),
    (5, T.INT8, 7, GE, False),
    (5, T.INT8, 300, EQ, NotImplemented),  # 300 is no int8
    (5, T.INT8, "x", LT, NotImplemented),
    (True, T.BOOL, 1, EQ, NotImplemented),  # only a bool reads as a bool
    ("b", T.STRING, "a", GT, True),
    ("b", T.STRING, "b", LE, True),
    (None, T.VOID, "anything", EQ, True),
    (None, ("optional", T.INT64), None, EQ, True),
    (3, ("optional", T.INT64), None, NE, True),
    ([1, 2], ("vector", T.INT64), [1, 2], EQ, True),
    ([1, 2], ("vector", T.INT64), [1, 3], LT, True),
])
def test_compare(obj, spec, other, op, expected):
    assert t.compare(obj, spec, other, op) is expected


def test_decode_arguments():
    parameters = [("count", T.INT32), ("name", T.STRING)]
    assert t.arguments((7, "x"), parameters, 0) == [("int32", 7), ("string", "x")]
    assert t.arguments(("self", 7, "x"), parameters, 1) == [("int32", 7), ("string", "x")]
    assert t.arguments((), [], 0) == []
    with pytest.raises(korvid.KorvidError) as caught:
        t.arguments((7, 8), parameters, 0)
    assert str(caught.value).endswith(
        "0:expected type 'str', got 'int' while decoding 'call.f.argument.name.string'.")


@pytest.mark.parametrize("obj, spec, expected", [
    ([[1, 2], [3, 4]], ("mat", T.INT32, 2, 2), ("mat<int32, 2, 2>", "[(1, 2), (3, 4)]")),
    ((1, "a"), ("tuple", T.INT64, T.STRING), ("tuple<int64, string>", "(1, 'a')")),
    (None, ("optional", T.INT64), ("optional<int64>", "nil")),
    (5, T.ANY, ("any", "Any(5)")),
    ("x", ("variant", T.INT64, T.STRING), ("int64|string", "'x'")),
    ("Color.Green", ("enum", "Color", ["Red", "Green"]), ("Color", ".Green")),
])
def test_container_checks(obj, spec, expected):
    assert t.check_as(obj, spec) == expected


def test_container_check_refusal():
    with pytest.raises(korvid.KorvidError, match=r"expected seq of size 2, got 1 while decoding 'checkValue.tuple'.$"):
        t.check_as((1,), ("tuple", T.INT64, T.STRING))


def test_blob_id_sets():
    a, b = "aa" * 20, "0b" * 20
    assert t.blob_ids([]) == [] and t.blob_ids(set()) == []
    assert t.blob_ids([a, b, a]) == [b, a]  # ordered, duplicates collapse
    with pytest.raises(korvid.KorvidError, match=r"while decoding 'checkValue.set'.$"):
        t.blob_ids(5)
