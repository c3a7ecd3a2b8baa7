"""korvid.ValueSet and its iterator: sorted elements handed out as copies,
positions, the named set operations and the operators, and the iterator's
guards against a change of the set."""
import pytest

import korvid

T = korvid.Type
STRINGS = korvid.TypeSet(T.STRING)
INTS = korvid.TypeSet(T.INT64)
ERROR = korvid.KorvidError


def new(elements=(), type_set=INTS):
    return korvid.ValueSet(type_set, list(elements))


def test_construction():
    assert list(korvid.ValueSet(STRINGS, ["z", "a", "m"])) == ["a", "m", "z"]
    assert len(new([3, 1, 2, 1])) == 3 and len(korvid.ValueSet(INTS)) == 0
    assert korvid.ValueSet(INTS, (x for x in (2, 1))) == {1, 2}
    s = new([1])
    copy = korvid.ValueSet(INTS, s)
    copy.add(2)
    assert s == [1] and s.type_set() == INTS and s.type_code() == "set" and repr(s) == "{1}"
    with pytest.raises(TypeError, match="expect type set<string> for initial_value, got set<int64>"):
        korvid.ValueSet(STRINGS, s)
    with pytest.raises(ERROR, match="P_Korvid_ValueSet.tp_new"):
        korvid.ValueSet(INTS, 5)


def test_positions():
    s = new([30, 10, 20])
    assert s[0] == 10 and s[-1] == 30 and s.at(1) == 20 and s.index(10) == 0 and s.index(99) is None
    assert type(s.at(0, encoded=False)) is korvid.ValueInt64
    for call, text in ((lambda: s.at(-1), "Set index out of range"), (lambda: s[-4], "Set index out of range"),
                       (lambda: s.at(3), "Index 3 is out of range [at]."),
                       (lambda: new().at(0), "container is empty [at].")):
        with pytest.raises(IndexError) as raised:
            call()
        assert raised.value.args[0].endswith(text)


def test_element_methods():
    s = new([2, 1, 3])
    s.add(2)
    s.discard(9)
    assert len(s) == 3 and s.min() == 1 and s.max() == 3
    assert s.pop() == 1 and s.pop_max() == 3 and s == [2]
    s.remove(2)
    assert s.empty() and s.size() == 0
    with pytest.raises(KeyError) as raised:
        s.remove(5)
    assert raised.value.args[0].endswith("Key 5 not found [remove].")
    for call, operation in ((s.min, "min"), (s.max, "max"), (s.pop, "pop"), (s.pop_max, "popMax")):
        with pytest.raises(IndexError) as raised:
            call()
        assert raised.value.args[0].endswith("container is empty [%s]." % operation)
    s.extend([4, 5])
    with pytest.raises(ERROR, match="seq type"):
        s.extend({6})
    s.update({6})
    s.clear()
    assert not s
    with pytest.raises(ERROR, match="expected type 'long', got 'str'"):
        "a" in new([1])


def test_elements_leave_as_copies():
    vectors = korvid.TypeVector(T.INT64)
    s = korvid.ValueSet(korvid.TypeSet(vectors), [[1]])
    given = korvid.ValueVector(vectors, [2])
    s.add(given)
    given.append(3)
    for element in (s[0], s.at(0), s.min(), next(iter(s))):
        element.append(9)
    assert list(s) == [[1], [2]]


def test_set_operations():
    s = new([1, 2, 3])
    assert s.union([4]) == {1, 2, 3, 4} and s.intersection((2, 5)) == {2} and s.difference({1}) == {2, 3}
    assert s.symmetric_difference([3, 4]) == {1, 2, 4} and s == {1, 2, 3}
    assert s.issubset([1, 2, 3, 4]) and s.issuperset([1]) and s.isdisjoint([7]) and not s.isdisjoint(s)
    assert new().isdisjoint(new())
    s.update([4])
    s.intersection_update([1, 2, 4])
    s.difference_update([1])
    s.symmetric_difference_update([2, 5])
    assert s == {4, 5}
    with pytest.raises(ERROR, match="expected set<int64>, got set<string>"):
        s.union(korvid.ValueSet(STRINGS, ["a"]))


def test_operators():
    s = new([1, 2, 3])
    assert s & [2, 3, 4] == {2, 3} and s | (4, 5) == {1, 2, 3, 4, 5} and s - {3} == {1, 2} and s ^ [3, 4] == {1, 2, 4}
    assert type(s | [4]) is korvid.ValueSet and s == {1, 2, 3} and (s - s) == set()
    for operator in ("__ror__", "__rand__", "__rsub__", "__rxor__"):
        assert getattr(s, operator)([1]) is NotImplemented  # the left operand is no set
    with pytest.raises(TypeError):
        [1] | s
    with pytest.raises(TypeError):
        {1} & s
    same = s
    s |= [4]
    s &= [1, 2, 4]
    s -= [1]
    s ^= [2, 9]
    assert s is same and s == {4, 9}
    s &= s
    s |= s
    assert s == {4, 9}
    s ^= s
    assert not s
    s |= [1]
    s -= s
    assert not s


def test_iteration():
    s = new([3, 1, 2])
    assert list(s) == [1, 2, 3]
    it = iter(s)
    assert type(it) is korvid.ValueSetIter and iter(it) is it
    assert korvid.ValueSetIter.__doc__ == "Iterator for ValueSet elements.\n\nNote: Not directly instantiable."
    with pytest.raises(TypeError):
        korvid.ValueSetIter()
    next(it)
    s.add(9)
    with pytest.raises(RuntimeError, match="^size changed during iteration.$"):
        next(it)
    # The element the iterator stands on goes and another comes: same size.
    it = iter(s)
    next(it)
    s.discard(2)
    s.add(5)
    for _ in range(2):
        with pytest.raises(RuntimeError, match="^set changed during iteration.$"):
            next(it)
    # An operation that changes nothing leaves the iterator going.
    it = iter(s)
    next(it)
    s.add(1)
    s |= [1]
    s &= s
    assert list(it) == [3, 5, 9]
    with pytest.raises(StopIteration) as stop:
        next(it)
    assert stop.value.args == ()


def test_hash_and_comparison():
    a, b = new([1, 2]), new([2, 1])
    assert hash(a) == hash(b) == a.hash() and a == b and a == {1, 2} and a == [2, 1] and not new()
    before = a.hash()
    a.add(3)
    assert a.hash() != before
