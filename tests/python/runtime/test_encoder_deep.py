"""The deep encoder: values projected onto plain Python data."""
import pytest

import korvid
import korvid_testing as t

T = korvid.Type
NIL = "00000000-0000-0000-0000-000000000000"
POINT = ("struct", "Point3", [("x", T.DOUBLE), ("tags", ("vector", T.STRING)), ("inner", ("struct", "Inner", [("b", T.BOOL)]))])


@pytest.mark.parametrize("obj, spec, plain, json", [
    (-5, T.INT8, -5, -5),
    (2**64 - 1, T.UINT64, 2**64 - 1, 2**64 - 1),
    (0.5, T.FLOAT, 0.5, 0.5),
    ("00000000-0000-0000-0000-00000000000A", T.UUID, "00000000-0000-0000-0000-00000000000a", None),
    ("ab" * 20, T.COMMIT_ID, "ab" * 20, None),
    (b"ab", T.BLOB, b"ab", "YWI="),
    (None, ("optional", T.INT64), None, None),
    (5, ("optional", T.INT64), 5, 5),
    (None, ("optional", ("optional", T.INT64)), None, None),
    ([3, 1, 2], ("set", T.INT64), {1, 2, 3}, [1, 2, 3]),
    ({"b": 1, "a": 2}, ("map", T.STRING, T.INT64), {"a": 2, "b": 1}, [("a", 2), ("b", 1)]),
    ([[1], [2]], ("set", ("vector", T.INT8)), TypeError, [[1], [2]]),
    ([1, 2.5, 3], ("vec", T.FLOAT, 3), (1.0, 2.5, 3.0), (1.0, 2.5, 3.0)),
    ([[1, 2], [3, 4]], ("mat", T.INT8, 2, 2), ((1, 2), (3, 4)), ((1, 2), (3, 4))),
    ((1, "a"), ("tuple", T.INT64, T.STRING), (1, "a"), (1, "a")),
    ("red", ("enum", "Colour", ["red"]), ".red", ".red"),
    (5, ("variant", T.INT32, T.STRING), 5, 5),
    (None, T.ANY, None, None),
    ({"x": 1}, POINT, {"x": 1.0, "tags": [], "inner": {"b": False}}, None),
])
def test_shapes(obj, spec, plain, json):
    if plain is TypeError:
        with pytest.raises(TypeError):
            t.dumps(obj, spec)
    else:
        result = t.dumps(obj, spec)
        assert result == plain and type(result) is type(plain)
    assert t.dumps(obj, spec, json=True) == (plain if json is None else json)


def test_structure_fields_in_declaration_order():
    assert list(t.dumps({"inner": {"b": True}}, POINT)) == ["x", "tags", "inner"]


def test_xarray():
    positions, deleted, elements = t.dumps([5], ("xarray", T.INT64))
    assert len(positions) == 2 and positions[1] == NIL and deleted == []
    assert elements == {positions[0]: 5}
    positions, deleted, elements = t.dumps([5, 6], ("xarray", T.INT64), json=True)
    assert positions[-1] == NIL and deleted == []
    assert sorted(elements) == sorted(zip(positions[:2], [5, 6]))  # pairs in ascending position order
    assert [p for p, _ in elements] == sorted(p for p, _ in elements)


def test_deep_nesting_raises_recursion_error():
    nested = 1
    for _ in range(50000):
        nested = [nested]
    with pytest.raises(RecursionError):
        t.check(nested, T.ANY)
