"""korvid.ValueMap and its three iterators: the dict-like methods, the
mapping slots, the | operators, key copies and value sharing, and the
iterators' guards against a change of the map."""
import pytest

import korvid

T = korvid.Type
STR_INT = korvid.TypeMap(T.STRING, T.INT64)
ERROR = korvid.KorvidError


def new(entries=None, type_map=STR_INT):
    return korvid.ValueMap(type_map, entries)


def test_construction():
    assert len(new()) == 0 and not new() and new({"a": 1}).type_code() == "map"
    m = new({"b": 2, "a": 1})
    assert list(m) == ["a", "b"] and repr(m) == "{'a': 1, 'b': 2}" and m.type_map() == STR_INT
    copy = korvid.ValueMap(STR_INT, m)
    copy["c"] = 3
    assert "c" not in m
    with pytest.raises(TypeError, match="expect type map<string, int32> for initial_value, got map<string, int64>"):
        korvid.ValueMap(korvid.TypeMap(T.STRING, T.INT32), m)
    with pytest.raises(ERROR, match="P_Korvid_ValueMap.tp_new"):
        korvid.ValueMap(STR_INT, [("a", 1)])
    with pytest.raises(TypeError):
        korvid.ValueMap(korvid.TypeSet(T.STRING))


def test_methods():
    m = new({"a": 1})
    m.set("b", 2)
    assert m.at("b") == 2 and type(m.at("b", encoded=False)) is korvid.ValueInt64
    assert m.setdefault("b", 9) == 2 and m.setdefault("c", 3) == 3 and m["c"] == 3
    assert m.get("z") is None and m.get("z", 7) == 7 and m.get("a", 7) == 1
    m.update({"a": 10, "d": 4})
    assert m == {"a": 10, "b": 2, "c": 3, "d": 4}
    m.update(m)
    assert m.pop("d") == 4 and m.pop("z", 5) == 5 and m.pop("a", 5) == 10
    assert m.min() == "b" and m.max() == "c" and m.min(False) == korvid.ValueString("b")
    item = m.popitem()
    assert type(item) is korvid.ValueTuple and item == ("b", 2) and list(m) == ["c"]
    m.discard("zz")
    m.remove("c")
    assert m.empty() and m.size() == 0
    m["x"] = 1
    m.clear()
    assert len(m) == 0 and not m.contains("x")


@pytest.mark.parametrize("call, exception, text", [
    (lambda m: m.at("z"), KeyError, "Key 'z' not found [at]."),
    (lambda m: m["z"], KeyError, "Key 'z' not found [at]."),
    (lambda m: m.remove("z"), KeyError, "Key 'z' not found [remove]."),
    (lambda m: m.__delitem__("z"), KeyError, "Key 'z' not found [remove]."),
    (lambda m: m.pop("z"), KeyError, "Key 'z' not found [pop]."),
    (lambda m: m.pop("z", None), KeyError, "Key 'z' not found [pop]."),
    (lambda m: m.get("z", None), ERROR, "expected type 'long', got 'NoneType'"),
    (lambda m: m.setdefault("a", "x"), ERROR, "expected type 'long', got 'str'"),
    (lambda m: m.set(1, 1), ERROR, "expected type 'str', got 'int'"),
    (lambda m: 1 in m, ERROR, "expected type 'str', got 'int'"),
    (lambda m: m.update({"a": "x"}), ERROR, "got 'str'"),
    (lambda m: m.update(new(type_map=korvid.TypeMap(T.STRING, T.INT32))),
     ERROR, "expected map<string, int64>, got map<string, int32>"),
    (lambda m: m.at("a", False), TypeError, None),
])
def test_errors(call, exception, text):
    m = new({"a": 1})
    with pytest.raises(exception) as raised:
        call(m)
    if text is not None:
        assert raised.value.args[0].endswith(text) or text in raised.value.args[0]
    assert m == {"a": 1}


@pytest.mark.parametrize("call, text", [
    (lambda m: m.pop("a"), "container is empty [pop]."),
    (lambda m: m.popitem(), "container is empty [popItem]."),
    (lambda m: m.min(), "container is empty [min]."),
    (lambda m: m.max(), "container is empty [max]."),
])
def test_empty_map(call, text):
    with pytest.raises(IndexError) as raised:
        call(new())
    assert raised.value.args[0].endswith(text)
    assert new().pop("a", 3) == 3


def test_union_operators():
    m = new({"a": 1, "b": 2})
    joined = m | {"b": 20, "c": 3}
    assert joined == {"a": 1, "b": 20, "c": 3} and m == {"a": 1, "b": 2} and type(joined) is korvid.ValueMap
    same = m
    m |= {"b": 30}
    assert m is same and m == {"a": 1, "b": 30}
    m |= m
    assert m == {"a": 1, "b": 30}
    with pytest.raises(TypeError):
        {} | m
    with pytest.raises(ERROR):
        m | 5


def test_keys_leave_as_copies_values_as_views():
    vector_int = korvid.TypeVector(T.INT64)
    by_vector = korvid.ValueMap(korvid.TypeMap(vector_int, T.INT64), {})
    by_vector[korvid.ValueVector(vector_int, [1])] = 1
    for key in (next(iter(by_vector)), by_vector.min(), next(by_vector.keys(False)), next(by_vector.items())[0]):
        key.append(2)
    assert list(by_vector.keys()) == [[1]]
    of_vectors = korvid.ValueMap(korvid.TypeMap(T.STRING, vector_int), {"a": [1]})
    for value in (of_vectors["a"], of_vectors.at("a"), next(of_vectors.values()), next(of_vectors.values(False)),
                  next(of_vectors.items())[1]):
        value.append(0)
    assert of_vectors["a"] == [1, 0, 0, 0, 0, 0]
    shared = korvid.ValueVector(vector_int, [])
    of_vectors.set("b", shared)
    shared.append(7)
    assert of_vectors["b"] == [7]


def test_iterators():
    m = new({"b": 2, "a": 1})
    assert list(m.keys()) == ["a", "b"] and list(m.values()) == [1, 2] and list(m.items()) == [("a", 1), ("b", 2)]
    assert [type(v) for v in m.values(encoded=False)] == [korvid.ValueInt64] * 2
    for cls, it in ((korvid.ValueMapKeysIter, m.keys()), (korvid.ValueMapValuesIter, m.values()),
                    (korvid.ValueMapItemsIter, m.items())):
        assert type(it) is cls and iter(it) is it
        assert cls.__doc__.endswith("\n\nNote: Not directly instantiable.")
        with pytest.raises(TypeError):
            cls()
    it = m.keys()
    list(it)
    for _ in range(2):
        with pytest.raises(StopIteration) as stop:
            next(it)
        assert stop.value.args == ()


@pytest.mark.parametrize("make, size_text, changed_text", [
    (lambda m: iter(m), "size changed during iteration", "map changed during iteration"),
    (lambda m: m.keys(), "size changed during iteration", "map changed during iteration"),
    (lambda m: m.items(), "size changed during iteration", "map changed during iteration"),
    (lambda m: m.values(), "Map changed size during iteration.", "Map changed during iteration."),
])
def test_iterators_see_changes(make, size_text, changed_text):
    m = new({"a": 1, "b": 2, "c": 3})
    it = make(m)
    next(it)
    m["d"] = 4
    with pytest.raises(RuntimeError, match="^" + size_text + "$"):
        next(it)
    del m["d"]
    # The entry the iterator stands on goes and another comes: same size.
    it = make(m)
    next(it)
    del m["b"]
    m["e"] = 5
    for _ in range(2):
        with pytest.raises(RuntimeError, match="^" + changed_text + "$"):
            next(it)
    # A new value for a held key moves nothing.
    it = make(m)
    next(it)
    m["c"] = 30
    assert len(list(it)) == 2
    # An exhausted iterator reports a change of size rather than its end.
    it = make(m)
    list(it)
    m.clear()
    with pytest.raises(RuntimeError):
        next(it)


def test_hash_and_comparison():
    assert new({"a": 1}) == {"a": 1} and new({"a": 1}) != {"a": 2} and new() == {}
    assert hash(new({"a": 1})) == new({"a": 1}).hash()
    assert new({"a": 1}) != "a"
