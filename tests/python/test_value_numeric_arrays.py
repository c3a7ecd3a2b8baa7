"""korvid.ValueVec and korvid.ValueMat: fixed shapes of numbers, indexed by
component or by (column, row)."""
import pytest

import korvid

T = korvid.Type
ERROR = korvid.KorvidError
VEC3 = korvid.TypeVec(T.DOUBLE, 3)
MAT32 = korvid.TypeMat(T.DOUBLE, 3, 2)


def test_vec():
    assert korvid.ValueVec(VEC3).to_tuple() == (0.0, 0.0, 0.0)
    v = korvid.ValueVec(VEC3, [1, 2, 3])
    assert v.to_tuple() == (1.0, 2.0, 3.0) and list(v) == [1.0, 2.0, 3.0] and 2.0 in v and len(v) == v.size() == 3
    assert v[-1] == 3.0 and v == [1, 2, 3] and v != [1, 2] and v.type_vec() == VEC3 and v.type_code() == "vec"
    assert v.description() == repr(v) + ":vec<double, 3>"
    with pytest.raises(ERROR, match="expected seq of size 3, got 2"):
        korvid.ValueVec(VEC3, [1, 2])
    copy = korvid.ValueVec(VEC3, v)
    copy.set(0, 9)
    v[1] = 7
    assert v.to_tuple() == (1.0, 7.0, 3.0) and copy.to_tuple() == (9.0, 2.0, 3.0)
    with pytest.raises(TypeError, match="expect type vec<double, 3> for initial_value, got vec<double, 2>"):
        korvid.ValueVec(VEC3, korvid.ValueVec(korvid.TypeVec(T.DOUBLE, 2)))


@pytest.mark.parametrize("call, exception, text", [
    (lambda v: v.at(-1), IndexError, "Vec index out of range"),
    (lambda v: v.set(-1, 0), IndexError, "Vec index out of range"),
    (lambda v: v.at(3), IndexError, "Index 3 is out of range [at]."),
    (lambda v: v.set(3, 0), IndexError, "Index 3 is out of range [set]."),
    (lambda v: v[-4], IndexError, "vec index out of range"),
    (lambda v: v.__setitem__(-4, 0), IndexError, "vec index out of range"),
    (lambda v: v.__delitem__(0), TypeError, "object doesn't support item deletion"),
])
def test_vec_index_rules(call, exception, text):
    v = korvid.ValueVec(VEC3, [1, 2, 3])
    with pytest.raises(exception) as raised:
        call(v)
    assert raised.value.args[0].endswith(text)


def test_vec_components_are_new_scalars():
    v = korvid.ValueVec(korvid.TypeVec(T.UINT8, 2))
    for value in (300, -1, 1.5):
        with pytest.raises(ERROR):
            v.set(0, value)
    component = korvid.ValueVec(korvid.TypeVec(T.INT32, 1), [4]).at(0, encoded=False)
    assert type(component) is korvid.ValueInt32 and component == 4
    assert type(korvid.ValueVec(korvid.TypeVec(T.FLOAT, 1)).at(0, encoded=False)) is korvid.ValueFloat


def test_mat():
    assert korvid.ValueMat(korvid.TypeMat(T.DOUBLE, 2, 2)).to_tuple() == ((1.0, 0.0), (0.0, 1.0))
    identity = korvid.ValueMat(MAT32)
    assert identity.to_tuple() == ((1.0, 0.0), (0.0, 1.0), (0.0, 0.0))
    assert identity.columns() == 3 and identity.rows() == 2 and identity.size() == len(identity) == 6
    m = korvid.ValueMat(MAT32, [[1, 2], [3, 4], [5, 6]])
    assert m[1] == (3.0, 4.0) and m[1, 0] == 3.0 and m.at(2, 1) == 6.0
    assert type(m.at(1, 0, encoded=False)) is korvid.ValueDouble and m.type_mat() == MAT32
    m[0] = [7, 8]
    m[2, 1] = 9
    m.set(0, 0, 5)
    assert m.to_tuple() == ((5.0, 8.0), (3.0, 4.0), (5.0, 9.0)) and m[0, 0] == 5.0
    copy = korvid.ValueMat(MAT32, m)
    copy.set(1, 1, 0)
    assert m[1, 1] == 4.0
    with pytest.raises(TypeError):
        iter(m)


@pytest.mark.parametrize("call, exception, text", [
    (lambda m: m[3], IndexError, "Mat column out of range"),
    (lambda m: m[3, 0], IndexError, "Index (3, 0) is out of range [at]."),
    (lambda m: m.at(3, 0), IndexError, "Index (3, 0) is out of range [at]."),
    (lambda m: m.set(0, 2, 5), IndexError, "Index (0, 2) is out of range [set]."),
    (lambda m: m.at(2**64 - 1, 0), IndexError, "Index (18446744073709551615, 0) is out of range [at]."),
    (lambda m: m[0, 0, 0], ValueError, "the key must be (column, row)"),
    (lambda m: m.__setitem__((0, 0, 0), 1), TypeError, "the key must be (column, row)"),
    (lambda m: m[-1], ERROR, "Python As UnsignedLongLong failed while decoding 'checkValue.uint64'."),
    (lambda m: m.__setitem__(0, [7]), TypeError, "expected 2 elements, got 1"),
    (lambda m: m.__setitem__(0, [7, "x"]), ERROR, "got 'str' while decoding 'checkValue.vector.at(1).double'."),
    (lambda m: m.__setitem__(3, [7, 8]), IndexError, "Index (3, 0) is out of range [set]."),
    (lambda m: m.__delitem__(0), TypeError, "object doesn't support item deletion"),
])
def test_mat_errors_change_nothing(call, exception, text):
    m = korvid.ValueMat(MAT32, [[1, 2], [3, 4], [5, 6]])
    with pytest.raises(exception) as raised:
        call(m)
    assert raised.value.args[0].endswith(text)
    assert m.to_tuple() == ((1.0, 2.0), (3.0, 4.0), (5.0, 6.0))
