"""korvid.ValueVector and its iterator: construction, the list-like methods,
the index rules, sharing, pack-sized storage and the guards on counts."""
import struct

import pytest

import korvid

T = korvid.Type
INT32 = korvid.TypeVector(T.INT32)
DOUBLE = korvid.TypeVector(T.DOUBLE)
ERROR = korvid.KorvidError


def vector(values=(), type_vector=INT32, **options):
    return korvid.ValueVector(type_vector, list(values), **options)


def test_construction():
    assert len(korvid.ValueVector(INT32)) == 0 and len(korvid.ValueVector(INT32, None)) == 0
    v = vector([1, 2, 3])
    assert len(v) == 3 and repr(v) == "[1, 2, 3]" and v.type_code() == "vector"
    assert v.type_vector() == INT32 and isinstance(v, korvid.Value)
    # A str is a sequence of its characters, which int32 refuses.
    with pytest.raises(ERROR, match="expected type 'long', got 'str' "
                                    "while decoding 'P_Korvid_ValueVector.tp_new.vector.at\\(0\\).int32'"):
        korvid.ValueVector(INT32, "abc")
    with pytest.raises(TypeError, match="expect type vector<int64> for initial_value, got vector<int32>"):
        korvid.ValueVector(korvid.TypeVector(T.INT64), v)
    for call in (lambda: korvid.ValueVector(T.INT32), lambda: korvid.ValueVector(INT32, stream_codec_instancing=None),
                 lambda: korvid.ValueVector(INT32, [], True)):
        with pytest.raises(TypeError):
            call()


def test_made_from_a_vector_is_a_vector_of_its_own():
    v = vector([1, 2])
    w = korvid.ValueVector(INT32, v)
    w.append(3)
    assert v == [1, 2] and w == [1, 2, 3]


def test_pack_sized_storage():
    assert vector([1.5], DOUBLE, pack_sized=True).is_pack_sized()
    assert not vector([1.5], DOUBLE).is_pack_sized()
    assert not korvid.ValueVector(korvid.TypeVector(T.STRING), ["a"], pack_sized=True).is_pack_sized()
    packed = vector([1.0, 2.0], DOUBLE, pack_sized=True)
    packed.append(3)
    packed[0] = 7
    assert packed == [7.0, 2.0, 3.0] and packed.pop() == 3.0 and packed.copy().is_pack_sized()


@pytest.mark.parametrize("pack_sized, found", [(True, False), (False, True)])
def test_pack_sized_search_compares_encodings(pack_sized, found):
    v = vector([-0.0], DOUBLE, pack_sized=pack_sized)
    assert (0.0 in v) is found and v.contains(0.0) is found and v.count(0.0) == 1
    if found:
        assert v.index(0.0) == 0
    else:
        with pytest.raises(ValueError, match="the value 0.0 is not in the vector"):
            v.index(0.0)


# (call, exception, text) on the vector [1, 2, 3]
INDEX_CASES = [
    (lambda v: v[-1], None, 3),
    (lambda v: v[-4], IndexError, "vector index out of range"),
    (lambda v: v[3], IndexError, "Index 3 is out of range [at]."),
    (lambda v: v.at(-1), IndexError, "Vector index out of range"),
    (lambda v: v.at(3), IndexError, "Index 3 is out of range [at]."),
    (lambda v: v.set(-1, 0), IndexError, "Vector index out of range"),
    (lambda v: v.set(-1, "not even converted"), IndexError, "Vector index out of range"),
    (lambda v: v.set(3, 0), IndexError, "Index 3 is out of range [set]."),
    (lambda v: v.insert(-1, 0), IndexError, "Vector index out of range"),
    (lambda v: v.insert(4, 0), IndexError, "Index 4 is out of range [insert]."),
    (lambda v: v.pop(-2), None, 2),
    (lambda v: v.pop(-4), IndexError, "Index 18446744073709551615 is out of range [pop]."),
    (lambda v: v.pop(3), IndexError, "Index 3 is out of range [pop]."),
    (lambda v: v.__setitem__(-4, 0), IndexError, "Index 18446744073709551615 is out of range [set]."),
    (lambda v: v.__delitem__(-4), IndexError, "Index 18446744073709551615 is out of range [pop]."),
    (lambda v: v.exchange(0, 3), IndexError, "Index 3 is out of range [exchange]."),
    (lambda v: v.exchange(2**64 - 1, 0), IndexError, "Index 18446744073709551615 is out of range [exchange]."),
    (lambda v: v.at(2**63), OverflowError, None),
]


@pytest.mark.parametrize("call, exception, text", INDEX_CASES)
def test_index_rules(call, exception, text):
    v = vector([1, 2, 3])
    if exception is None:
        assert call(v) == text
        return
    with pytest.raises(exception) as raised:
        call(v)
    if text is not None:
        assert str(raised.value).endswith(text) or raised.value.args[0].endswith(text)


@pytest.mark.parametrize("call, text", [
    (lambda v: v.pop(), "container is empty [pop]."),
    (lambda v: v.at(0), "container is empty [at]."),
    (lambda v: v.front(), "container is empty [front]."),
    (lambda v: v.back(), "container is empty [back]."),
    (lambda v: v.set(0, 1), "container is empty [set]."),
    (lambda v: v.exchange(0, 0), "Index 0 is out of range [exchange]."),
])
def test_empty_vector(call, text):
    with pytest.raises(IndexError, match=text.replace("[", "\\[").replace("]", "\\]")):
        call(vector())


def test_list_methods():
    v = vector([1, 2, 3])
    assert v.pop(-2) == 2 and v == [1, 3]
    v.insert(len(v), 4)
    v.insert(0, 0)
    v.append(5)
    assert v == [0, 1, 3, 4, 5] and v.front() == 0 and v.back() == 5
    assert type(v.front(encoded=False)) is korvid.ValueInt32 and type(v.at(1, encoded=False)) is korvid.ValueInt32
    v.remove(3)
    v.exchange(0, 1)
    v.exchange(0, 0)
    assert v == [1, 0, 4, 5] and v.index(4) == 2 and v.count(4) == 1 and v.contains(5) and not v.contains(9)
    v.extend([6])
    v.extend(v)
    assert len(v) == 10 and v.size() == 10 and not v.empty()
    v.resize(1)
    v.resize(5)
    assert v == [1, 0, 0, 0, 0]
    v.reserve(100)
    assert v.capacity() >= 100
    v.shrink_to_fit()
    v.clear()
    assert v.empty() and not v and len(v) == 0
    del v
    with pytest.raises(ValueError, match="the value 7 is not in the vector"):
        vector([1]).index(7)
    with pytest.raises(ERROR, match=":20:7 not in container \\[remove\\]."):
        vector([1]).remove(7)


def test_arguments_are_converted_against_the_element_type():
    v = vector([1, 2])
    for call in (lambda: v.append("a"), lambda: v.insert(0, 2**40), lambda: v.set(0, 1.5), lambda: "a" in v,
                 lambda: v.count("a"), lambda: v.extend(["a"]), lambda: v.extend(vector([1.0], DOUBLE)),
                 lambda: v + 5):
        with pytest.raises(ERROR):
            call()
    assert v == [1, 2]
    with pytest.raises(ERROR, match="expected vector<int32>, got vector<double>"):
        v.extend(vector([1.0], DOUBLE))
    with pytest.raises(TypeError):
        v * 2
    with pytest.raises(TypeError):
        [1] + v


def test_concatenation():
    v = vector([1, 2, 3], pack_sized=True)
    w = v + [4]
    assert w == [1, 2, 3, 4] and v == [1, 2, 3] and not w.is_pack_sized()
    same = v
    v += [4]
    assert same is v and v == [1, 2, 3, 4]
    v += v
    assert v == [1, 2, 3, 4] * 2


def test_generic_storage_shares_elements():
    inner = korvid.TypeVector(T.INT64)
    outer = korvid.ValueVector(korvid.TypeVector(inner), [[1]])
    outer[0].append(2)
    assert outer == [[1, 2]]
    w = korvid.ValueVector(inner, [9])
    outer.append(w)
    w.append(10)
    assert outer[1] == [9, 10]
    outer.resize(4)
    outer[2].append(1)
    assert outer[3] == []  # every new element a default of its own
    copy = outer.copy()
    copy[0].append(3)
    assert outer[0] == [1, 2]


def test_comparison_and_hash():
    v = vector([1, 2, 3])
    assert v == [1, 2, 3] and v != [1, 2] and v == vector([1, 2, 3]) and hash(v) == vector([1, 2, 3]).hash()
    assert not vector() and vector([0])


def test_iteration():
    v = vector([1, 2, 3])
    assert list(v) == [1, 2, 3]
    it = iter(v)
    assert type(it) is korvid.ValueVectorIter and iter(it) is it
    with pytest.raises(TypeError):
        korvid.ValueVectorIter()
    empty = iter(vector())
    with pytest.raises(StopIteration) as stop:
        next(empty)
    assert stop.value.args == ()
    for i, _ in enumerate(v):  # replacing elements keeps the size
        v[i] = 10 * (i + 1)
    assert v == [10, 20, 30]
    it = iter(v)
    next(it)
    v.append(4)
    for _ in range(2):
        with pytest.raises(RuntimeError, match="^size changed during iteration$"):
            next(it)
    v.pop()
    assert list(it) == [20, 30]


def test_iterator_keeps_the_vector_alive():
    it = iter(vector([5, 6]))
    assert list(it) == [5, 6]


@pytest.mark.parametrize("pack_sized", [True, False])
@pytest.mark.parametrize("count", [2**64 - 1, 2**62, 2**63 + 1])
def test_counts_beyond_the_storage_are_refused(pack_sized, count):
    # A count that no storage can hold fails before any memory is touched.
    v = vector([1.0], DOUBLE, pack_sized=pack_sized)
    for method in (v.resize, v.reserve):
        with pytest.raises(ERROR, match="exception vector::(resize|reserve): .* exceed the largest size"):
            method(count)
    assert v == [1.0] and v.is_pack_sized() is pack_sized


NAN_BITS = [struct.unpack("<d", bytes.fromhex(bits))[0] for bits in ("000000000000f8ff", "010000000000f07f")]


class ItemByItem(list):
    """A list of a class of its own, which the decoder reads item by item:
    what any list or tuple must give."""


class Int(int):
    pass


class Float(float):
    pass


# element type, items: plain numbers, korvid values, numbers out of range
# and objects of other kinds, each list read whole or refused at its item
RUN_CASES = [
    (T.BOOL, [True, False, korvid.ValueBool(True)]),
    (T.BOOL, [True, 1]),
    (T.UINT8, [0, 255, True, korvid.ValueUInt8(7), Int(3)]),
    (T.UINT8, [1, 256]),
    (T.UINT16, [5, -1]),
    (T.UINT32, [2**32 - 1, 2**32]),
    (T.UINT64, [2**64 - 1, 0, 2**64]),
    (T.INT8, [-128, 127, 128]),
    (T.INT16, [-2**15, 2**15]),
    (T.INT32, [1, 1.0]),
    (T.INT64, [-2**63, 2**63 - 1, False, korvid.ValueInt64(-5)]),
    (T.INT64, [1, -2**63 - 1]),
    (T.INT64, [1, None]),
    (T.FLOAT, [0.5, 3, -0.0, float("inf"), float("nan"), 3.4028234663852886e38] + NAN_BITS),
    (T.FLOAT, [0.5, 1e39]),
    (T.FLOAT, [-1e39]),
    (T.DOUBLE, [0.5, 2, -0.0, float("nan"), korvid.ValueDouble(1.5), 2**1023] + NAN_BITS),
    (T.DOUBLE, [1.0, True]),
    (T.DOUBLE, [1.0, 10**400]),
    (T.DOUBLE, [Float(1.5)]),
    (T.DOUBLE, [1.0, "1"]),
    (T.DOUBLE, [korvid.ValueFloat(1.0)]),
]


def outcome(call):
    try:
        v = call()
    except Exception as error:  # the class and the whole message
        return type(error), str(error)
    return repr(v), korvid.Value.encode(v), v.is_pack_sized(), v.capacity()


@pytest.mark.parametrize("pack_sized", [False, True])
@pytest.mark.parametrize("element, items", RUN_CASES)
def test_lists_and_tuples_of_numbers_read_as_item_by_item(element, items, pack_sized):
    type_vector = korvid.TypeVector(element)
    expected = outcome(lambda: korvid.ValueVector(type_vector, ItemByItem(items), pack_sized=pack_sized))
    for made in (list, tuple):
        assert outcome(lambda: korvid.ValueVector(type_vector, made(items), pack_sized=pack_sized)) == expected
    created = outcome(lambda: korvid.Value.create(type_vector, items))
    assert created[:2] == outcome(lambda: korvid.Value.create(type_vector, ItemByItem(items)))[:2]

    def extended(made):
        v = korvid.ValueVector(type_vector, [], pack_sized=pack_sized)
        v.extend(made(items))
        return v

    assert outcome(lambda: extended(list)) == outcome(lambda: extended(ItemByItem))


@pytest.mark.parametrize("pack_sized", [False, True])
@pytest.mark.parametrize("element, odd", [(T.INT64, korvid.ValueInt64(7)), (T.DOUBLE, Float(0.5)),
                                          (T.UINT16, 2**16)])
def test_long_lists_read_as_item_by_item(element, odd, pack_sized):
    # Past the lengths that values and encodings are made in at a time, with
    # one item in the middle the decoder reads on its own.
    type_vector = korvid.TypeVector(element)
    items = list(range(10000))
    items[5000] = odd
    expected = outcome(lambda: korvid.ValueVector(type_vector, ItemByItem(items), pack_sized=pack_sized))
    assert outcome(lambda: korvid.ValueVector(type_vector, items, pack_sized=pack_sized)) == expected


@pytest.mark.parametrize("pack_sized", [False, True])
def test_a_list_emptied_while_read_fails_as_item_by_item(pack_sized):
    # Asking whether an int of a subclass is a korvid value looks up its
    # __class__, which here empties the list: the next item is gone.
    def read(made):
        items = made()

        class Emptying(int):
            @property
            def __class__(self):
                items.clear()
                return int

        items.extend([1, Emptying(2), 3])
        return outcome(lambda: korvid.ValueVector(INT32, items, pack_sized=pack_sized))

    assert read(list) == read(ItemByItem) == (IndexError, "list index out of range")


@pytest.mark.parametrize("pack_sized", [False, True])
@pytest.mark.parametrize("element, items", [
    (T.BOOL, [True, False]), (T.UINT8, [255, 0]), (T.INT16, [-3, 7]), (T.UINT64, [2**64 - 1, 1]),
    (T.INT64, [-2**63, 2**63 - 1]), (T.FLOAT, [0.1, -0.0]), (T.DOUBLE, [1 / 3, float("inf")]),
    (T.STRING, ["h\u00e9", ""]), (T.UUID, ["00000000-0000-0000-0000-000000000001"] * 2),
    (korvid.TypeVector(T.INT8), [[1], []]),
])
def test_indexing_iteration_and_at_hand_out_alike(element, items, pack_sized):
    v = korvid.ValueVector(korvid.TypeVector(element), items, pack_sized=pack_sized)

    def key(item):
        return type(item), struct.pack("<d", item) if type(item) is float else repr(item)

    by_index = [key(v[i]) for i in range(len(v))]
    assert by_index == [key(item) for item in v] == [key(v.at(i)) for i in range(len(v))]
    assert by_index == [key(v[i - len(v)]) for i in range(len(v))]


def test_a_vector_read_from_a_list_keeps_its_elements():
    v = korvid.ValueVector(korvid.TypeVector(T.INT64), list(range(3000)))
    first = v.at(0, encoded=False)
    del v  # the elements made together stay while one of them is held
    assert first == 0 and first.type_code() == "int64"
    with pytest.raises(ERROR, match="while decoding 'P_Korvid_ValueVector.tp_new.vector.at\\(2\\).int8'"):
        korvid.ValueVector(korvid.TypeVector(T.INT8), [1, 2, 300])


def test_docstrings():
    assert korvid.ValueVector.__doc__.startswith("A value of type vector<element_type>. Seamless with a Python\nseq")
    assert korvid.ValueVector.pop.__doc__.endswith("encoded=False returns a Value rather than a native object.")
    assert korvid.ValueVector.at.__text_signature__ == "($self, index, *, encoded=True)"
    assert korvid.ValueVectorIter.__doc__ == "Iterator for ValueVector elements.\n\nNote: Not directly instantiable."
