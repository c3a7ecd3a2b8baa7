"""korvid.ValueXArray: positions that stay, live and empty and disabled
positions, the mapping slots, iteration over a snapshot and rebuild_from."""
import pytest

import korvid

T = korvid.Type
ERROR = korvid.KorvidError
END = korvid.ValueXArray.END
STRINGS = korvid.TypeXArray(T.STRING)


def new(values=()):
    return korvid.ValueXArray(STRINGS, list(values))


def test_new_xarray():
    x = korvid.ValueXArray(STRINGS)
    assert len(x) == 0 and x.positions() == [END] and x.index(END) == 0 and x.has_position(END)
    assert x.position(0) is None and x.position(2**64 - 1) is None and type(END) is korvid.ValueUUId and not END.is_valid()
    assert x.type_xarray() == STRINGS and x.type_code() == "xarray"
    with pytest.raises(TypeError, match="expect type xarray<string> for initial_value, got xarray<int64>"):
        korvid.ValueXArray(STRINGS, korvid.ValueXArray(korvid.TypeXArray(T.INT64)))


def test_append_insert_and_positions():
    x = new()
    assert x.append("a") == END and x.extend(["b", "c"]) == END
    assert list(x) == ["a", "b", "c"]
    last = x.position(2)
    assert x.positions()[-2] == last and x.index(last) == 2
    p = x.insert(last, "z")
    assert list(x) == ["a", "b", "z", "c"] and x.index(p) == 2
    q = korvid.ValueXArray.create_position()
    assert x.insert(END, "e", q) == q and x.position_of("e") == q and x.position_of("nope") is None
    with pytest.raises(ERROR, match=":31:Position \\{%s\\} is ready defined \\[insert\\]." % q.encoded()):
        x.insert(END, "f", q)
    r = korvid.ValueXArray.create_position()
    with pytest.raises(ERROR, match=":30:Position \\{%s\\} not found \\[insertPosition\\]." % r.encoded()):
        x.insert(r, "f")
    x.insert_position(END, r)
    assert x.has_position(r) and x.at(r) is None and len(x) == 5
    with pytest.raises(ERROR, match="is ready defined \\[insertPosition\\]."):
        x.insert_position(END, r)
    with pytest.raises(ERROR, match="while decoding 'checkValue.vector.at\\(1\\).string'"):
        x.extend(["g", 5])
    assert len(x) == 5  # nothing appended


def test_remove_and_disable():
    x = new(["a", "b", "c"])
    p = x.position(0)
    x.remove(p)
    assert x.has_position(p) and x.at(p) is None and len(x) == 2 and x.index(p) == 0
    x.set(p, "a2")
    assert list(x) == ["a2", "b", "c"]
    x.disable_position(p)
    assert x.has_position(p) and x.at(p) is None and len(x) == 2
    x.set(p, "kept")
    assert len(x) == 2 and x.at(p) == "kept" and p not in [q for q, _ in x.items()]
    with pytest.raises(ERROR, match=":30:Position \\{00000000-0000-0000-0000-000000000000\\} not found "
                                    "\\[disablePosition\\]."):
        x.disable_position(END)
    del x[0]
    assert list(x) == ["c"] and len(x.positions()) == 4
    x.set(END, "end")
    assert list(x) == ["c", "end"]


@pytest.mark.parametrize("call, exception, text", [
    (lambda x, p: x.at(korvid.ValueXArray.create_position()), ERROR, "not found [at]."),
    (lambda x, p: x.set(korvid.ValueXArray.create_position(), "v"), ERROR, "not found [set]."),
    (lambda x, p: x.remove(korvid.ValueXArray.create_position()), ERROR, "not found [remove]."),
    (lambda x, p: x[str(korvid.ValueXArray.create_position())], ERROR, "not found [at]."),
    (lambda x, p: x.at(str(p)), TypeError, None),
    (lambda x, p: x.set(p, 5), ERROR, "while decoding 'checkValue.string'."),
    (lambda x, p: x[True], ERROR, "expected type 'str', got 'bool' while decoding 'checkValue.uuid'."),
    (lambda x, p: x.__setitem__(2, "v"), ERROR, "expected type 'str', got 'int' while decoding 'checkValue.uuid'."),
    (lambda x, p: x.__delitem__(2), ERROR, "expected type 'str', got 'int' while decoding 'checkValue.uuid'."),
    (lambda x, p: 1.5 in x, ERROR, "expected type 'str', got 'float' while decoding 'checkValue.string'."),
    (lambda x, p: x[2**70], OverflowError, None),
    (lambda x, p: x.items(False, False), TypeError, None),
    (lambda x, p: x.at(p, False), TypeError, None),
])
def test_errors_change_nothing(call, exception, text):
    x = new(["a", "b"])
    p = x.position(0)
    before = x.copy()
    with pytest.raises(exception) as raised:
        call(x, p)
    if text is not None:
        assert raised.value.args[0].endswith(text)
    assert x == before


def test_subscripts():
    x = new(["a", "b"])
    p = x.position(1)
    assert x[0] == "a" and x[1] == "b" and x[-1] is None and x[2] is None and x[str(p)] == "b" and x[p] == "b"
    x[0] = "A"
    x[str(p)] = "B"
    assert list(x) == ["A", "B"] and "A" in x and "q" not in x
    del x[p]
    assert x[p] is None and list(x) == ["A"]


def test_items_vector_and_sharing():
    vectors = korvid.TypeXArray(korvid.TypeVector(T.INT64))
    x = korvid.ValueXArray(vectors, [[1]])
    x.items(encoded=False)[0][1].append(2)
    x.items(False)[0][1].append(3)
    x.at(x.position(0), encoded=False).append(4)
    assert list(x)[0] == [1, 2, 3, 4]
    vector = x.to_vector()
    vector[0].append(5)
    assert type(vector) is korvid.ValueVector and x[0] == [1, 2, 3, 4, 5]
    copy = korvid.ValueXArray(vectors, x)
    copy[0].append(6)
    assert x[0] == [1, 2, 3, 4, 5] and copy.positions() == x.positions()


def test_iteration_walks_a_snapshot():
    x = new(["a", "b"])
    it = iter(x)
    assert type(it) is korvid.ValueVectorIter
    x.append("c")
    assert list(it) == ["a", "b"]


def test_rebuild_from():
    source = new(["a", "b"])
    p, q = source.position(0), source.position(1)
    source.disable_position(q)
    x = new()
    x.rebuild_from(source, [(p, "v"), (p, "w")])
    assert x.at(p) == "v" and list(x) == ["v"] and x.positions() == source.positions()
    x.rebuild_from(source, [])
    assert len(x) == 0 and x.positions() == source.positions()
    x.rebuild_from(source, [(q, "kept, not live")])
    assert len(x) == 0 and x.at(q) == "kept, not live"
    source.rebuild_from(source, [(p, "self")])
    assert list(source) == ["self"]


@pytest.mark.parametrize("elements, exception, text", [
    (5, TypeError, "elements must be a sequence of (position, value)"),
    ([5], TypeError, "each element must be a (position, value) pair"),
    ([(END,)], TypeError, "each element must be a (position, value) pair"),
    ([("00000000-0000-0000-0000-000000000000", "v")], TypeError, "element position must be a ValueUUId"),
    ([(END, 5)], ERROR, "while decoding 'checkValue.string'."),
    # A value at a position the layout does not list could never be reached.
    ([(korvid.ValueUUId("3f2a1c4e-0000-4000-8000-000000000001"), "v")], ValueError,
     "the value at {3f2a1c4e-0000-4000-8000-000000000001} has no listed position"),
])
def test_rebuild_from_refusals_leave_self_as_it_was(elements, exception, text):
    source = new(["a"])
    x = new(["z"])
    before = x.copy()
    with pytest.raises(exception) as raised:
        x.rebuild_from(source, elements)
    assert raised.value.args[0].endswith(text)
    assert x == before
    with pytest.raises(TypeError):
        x.rebuild_from([], [])
