"""The values that hold others: tuples and their iterator, optionals, anys
and variants, with their sharing rules and comparisons."""
import pytest

import korvid

T = korvid.Type
ERROR = korvid.KorvidError
VECTOR = korvid.TypeVector(T.INT64)
PAIR = korvid.TypeTuple([T.INT64, T.STRING])


def test_tuple_construction():
    t = korvid.ValueTuple(PAIR)
    assert list(t) == [0, ""] and len(t) == 2 and t.size() == 2 and not t.empty() and t.type_tuple() == PAIR
    assert korvid.ValueTuple(PAIR, (1, "a")) == [1, "a"] and korvid.ValueTuple(korvid.TypeTuple([])).empty()
    with pytest.raises(ERROR, match="expected seq of size 2, got 1 while decoding 'P_Korvid_ValueTuple.tp_new.tuple'"):
        korvid.ValueTuple(PAIR, [1])
    with pytest.raises(ERROR, match="expected type 'seq type', got 'int'"):
        korvid.ValueTuple(PAIR, 5)
    with pytest.raises(TypeError, match="expect type tuple<int64, string> for initial_value, got tuple<int64>"):
        korvid.ValueTuple(PAIR, korvid.ValueTuple(korvid.TypeTuple([T.INT64])))


@pytest.mark.parametrize("call, text", [
    (lambda t: t.at(2), "Tuple index out of range"),
    (lambda t: t.set(-1, 1), "Tuple index out of range"),
    (lambda t: t.set(2, 1), "Tuple index out of range"),
    (lambda t: t.replace(-1, "not converted"), "Tuple index out of range"),
    (lambda t: t[-3], "Tuple index out of range"),
    (lambda t: t[2], "Index 2 is out of range [at]."),
])
def test_tuple_index_rules(call, text):
    t = korvid.ValueTuple(PAIR, (1, "a"))
    with pytest.raises(IndexError) as raised:
        call(t)
    assert raised.value.args[0].endswith(text)
    assert t[-1] == "a" and t == (1, "a")


def test_tuple_members_are_shared():
    t = korvid.ValueTuple(korvid.TypeTuple([VECTOR, T.INT64]), ([1], 5))
    t.at(0).append(2)
    next(iter(t)).append(3)
    assert t[0] == [1, 2, 3] and t.at(1) == 5 and type(t.at(1, encoded=False)) is korvid.ValueInt64
    v = korvid.ValueVector(VECTOR, [])
    t.set(0, v)
    v.append(4)
    assert t[0] == [4]
    replaced = t.replace(0, korvid.ValueVector(VECTOR, [8]))
    assert t[0] == [4] and replaced[0] == [8] and type(replaced) is korvid.ValueTuple
    copy = korvid.ValueTuple(t.type_tuple(), t)
    copy.at(0).append(5)
    assert t[0] == [4]
    with pytest.raises(ERROR):
        t.set(1, "x")
    assert t[1] == 5


def test_tuple_iteration_and_hash():
    t = korvid.ValueTuple(PAIR, (1, "a"))
    it = iter(t)
    assert type(it) is korvid.ValueTupleIter and iter(it) is it
    assert next(it) == 1
    t.set(1, "b")  # replacing members while iterating neither raises nor skips
    assert next(it) == "b"
    with pytest.raises(StopIteration) as stop:
        next(it)
    assert stop.value.args == ()
    with pytest.raises(TypeError):
        korvid.ValueTupleIter()
    before = t.hash()
    t.set(0, 2)
    assert t.hash() != before and hash(t) == t.hash() and "b" in t and t == [2, "b"]


def test_optional():
    optional_int = korvid.TypeOptional(T.INT64)
    o = korvid.ValueOptional(optional_int)
    assert not o and o.is_nil() and repr(o) == "nil" and o.hash() == 0 and o == None  # noqa: E711
    assert o.description() == "nil:optional<int64>" and o.type_optional() == optional_int
    with pytest.raises(ERROR, match="Try to unwrap empty optional<int64> \\[unwrap\\]."):
        o.get()
    with pytest.raises(ERROR, match="Try to unwrap empty optional<int64>"):
        o.unwrap()
    assert o.get(7) == 7 and type(o.get(7, encoded=False)) is korvid.ValueInt64
    with pytest.raises(ERROR, match="while decoding 'unwrap.int64'"):
        o.get(None)
    with pytest.raises(TypeError):
        o.get(5, False)
    o.wrap(0)
    assert o and o.unwrap() == 0 and o == 0
    with pytest.raises(ERROR, match="while decoding 'wrap.int64'"):
        o.wrap("x")
    assert o.unwrap() == 0
    o.clear()
    o.clear()
    assert o.is_nil()


def test_optional_shares_what_it_holds():
    o = korvid.ValueOptional(korvid.TypeOptional(VECTOR))
    v = korvid.ValueVector(VECTOR, [1])
    o.wrap(v)
    copy = o.copy()
    v.append(2)
    assert o.unwrap(False) == [1, 2] and copy.unwrap() == [1]
    other = korvid.ValueOptional(o.type_optional(), o)
    other.wrap([9])
    assert o.unwrap() == [1, 2]
    with pytest.raises(TypeError, match="expect type optional<int64> for initial_value, got optional<string>"):
        korvid.ValueOptional(korvid.TypeOptional(T.INT64), korvid.ValueOptional(korvid.TypeOptional(T.STRING)))


def test_any():
    for a in (korvid.ValueAny(), korvid.ValueAny(None)):
        assert not a and a.is_nil() and repr(a) == "nil" and a.hash() == 0
        with pytest.raises(ERROR, match="Korvid.ValueAny:ContainerErrors:10:Try to unwrap empty any \\[unwrap\\]."):
            a.unwrap()
    a = korvid.ValueAny()
    a.wrap(None)
    assert a and a.unwrap() is None
    a.wrap(0)
    assert a and a.unwrap() == 0 and type(a.unwrap(encoded=False)) is korvid.ValueInt64
    assert a.description() == "0:int64:any" and repr(a) == "Any(0)"
    with pytest.raises(TypeError):
        a.unwrap(False)
    with pytest.raises(ERROR, match="unhandled Python type 'object'"):
        a.wrap(object())
    assert a.unwrap() == 0
    a.clear()
    assert a.is_nil()


def test_any_sharing_and_nesting():
    v = korvid.ValueVector(VECTOR, [1])
    a = korvid.ValueAny(v)
    v.append(2)
    assert a.unwrap(encoded=False) == [1, 2]
    copy = korvid.ValueAny(a)
    v.append(3)
    assert copy.unwrap() == [1, 2]
    a.wrap(copy)
    assert type(a.unwrap(encoded=False)) is korvid.ValueAny


def test_any_comparison():
    five, other = korvid.ValueAny(5), korvid.ValueAny(5)
    assert five == other and hash(five) == hash(other)
    assert five != 5 and not (five == 5) and five != korvid.ValueInt64(5) and five > 5
    assert not (five == object()) and five != object()
    with pytest.raises(TypeError):
        five < object()


def test_variant():
    double_or_int = korvid.TypeVariant([T.DOUBLE, T.INT64])
    assert korvid.ValueVariant(korvid.TypeVariant([T.STRING, T.INT64])).unwrap() == ""
    v = korvid.ValueVariant(double_or_int, 5)
    assert type(v.unwrap(encoded=False)) is korvid.ValueInt64 and type(v.unwrap(False)) is korvid.ValueInt64
    assert type(korvid.ValueVariant(double_or_int, 5.5).unwrap(False)) is korvid.ValueDouble
    v.wrap(5, T.DOUBLE)
    assert type(v.unwrap(False)) is korvid.ValueDouble and v.unwrap() == 5.0
    v.wrap(7)
    assert type(v.unwrap(False)) is korvid.ValueInt64 and v.type_variant() == double_or_int
    with pytest.raises(ERROR, match=":74:the type string is not a member of variant double\\|int64 \\[wrap\\]."):
        v.wrap("a", T.STRING)
    with pytest.raises(RuntimeError, match="the type must be a Korvid type, not NoneType"):
        v.wrap(5, None)
    with pytest.raises(ERROR):
        v.wrap("a")
    with pytest.raises(ERROR, match="P_Korvid_ValueVariant.tp_new"):
        korvid.ValueVariant(double_or_int, "a")
    assert v.unwrap() == 7
    void_or_int = korvid.TypeVariant([T.VOID, T.INT64])
    w = korvid.ValueVariant(void_or_int, 5)
    assert w.unwrap() is None
    w.wrap(5, T.INT64)
    assert w.unwrap() == 5


def test_variant_views_texts_and_comparison():
    of_vector = korvid.TypeVariant([VECTOR, T.STRING])
    v = korvid.ValueVariant(of_vector, [1])
    v.unwrap().append(2)
    assert v.unwrap() == [1, 2] and repr(v) == "[1, 2]" and v.hash() == v.unwrap().hash() == hash(v)
    assert v.description() == "[1, 2]:vector<int64>"
    assert v != [1, 2] and not (v == [1, 2])
    assert v == korvid.ValueVariant(of_vector, [1, 2]) and v == korvid.ValueVariant(korvid.TypeVariant([VECTOR]), [1, 2])
    assert not (v == object()) and v != object()
    with pytest.raises(TypeError):
        v < object()
    copy = korvid.ValueVariant(of_vector, v)
    copy.unwrap().append(3)
    assert v.unwrap() == [1, 2]
