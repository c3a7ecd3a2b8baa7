"""The members every value class shares, and the static operations of
korvid.Value: create, deduce, copy, succ, loads and dumps."""
import gc
import sys

import pytest

import korvid

T = korvid.Type
V = korvid.Value


def test_value_is_an_abstract_sealed_base():
    with pytest.raises(TypeError):
        V()
    with pytest.raises(TypeError):
        type("Sub", (V,), {})
    with pytest.raises(TypeError):
        type("Sub", (korvid.ValueInt8,), {})
    assert issubclass(korvid.ValueString, V) and isinstance(korvid.ValueInt8(1), V)
    assert V.__doc__.startswith("Creates values, and converts between them and Python objects.")
    assert V.__doc__.endswith("Note: Not directly instantiable.")


@pytest.mark.parametrize("value, code, type_class, text", [
    (korvid.ValueVoid(), "void", korvid.TypeVoid, "void"),
    (korvid.ValueBool(True), "bool", korvid.TypeBool, "true"),
    (korvid.ValueUInt16(7), "uint16", korvid.TypeUInt16, "7"),
    (korvid.ValueInt64(-5), "int64", korvid.TypeInt64, "-5"),
    (korvid.ValueDouble(0.5), "double", korvid.TypeDouble, "0.5"),
    (korvid.ValueString("ab"), "string", korvid.TypeString, "'ab'"),
])
def test_common_members(value, code, type_class, text):
    assert value.type_code() == code
    assert type(value.type()) is type_class
    assert value.representation() == repr(value) == str(value) == text
    expected = "void" if code == "void" else text + ":" + code
    assert value.description() == expected
    assert hash(value) == value.hash()
    copy = value.copy()
    assert type(copy) is type(value) and copy == value and copy is not value
    assert type(value).cast(value) == value and type(type(value).cast(value)) is type(value)


def test_description_name_space_is_keyword_only_and_checked():
    value = korvid.ValueInt8(1)
    for call in (lambda: value.description(None), lambda: value.description(namespace=None),
                 lambda: value.description(namespace="x")):
        with pytest.raises(TypeError):
            call()


def test_minus_one_hashes_as_one():
    assert hash(korvid.ValueInt64(-1)) == korvid.ValueInt64(-1).hash() == 1
    assert hash(korvid.ValueInt8(-2)) == -2


@pytest.mark.parametrize("cast, argument, error, message", [
    (korvid.ValueString.cast, korvid.ValueInt8(1), korvid.KorvidError,
     r":Korvid.ValueString:TypeErrors:110:expected string, got int8 \[cast\].$"),
    (korvid.ValueString.cast, "a", RuntimeError, "^type must be a Korvid value, not str$"),
    (korvid.ValueInt8.cast, 3, RuntimeError, "^type must be a Korvid value, not int$"),
    (korvid.ValueVoid.cast, korvid.ValueBool(False), korvid.KorvidError, r"expected void, got bool \[cast\].$"),
])
def test_cast_refusals(cast, argument, error, message):
    with pytest.raises(error, match=message):
        cast(argument)


def test_cast_shares_the_runtime_value():
    value = korvid.ValueString("x")
    assert korvid.ValueString.cast(value=value) == value


def test_rich_comparison():
    one8, zero16 = korvid.ValueInt8(1), korvid.ValueInt16(0)
    assert one8 != korvid.ValueInt16(1) and one8 < zero16 and zero16 > one8
    assert one8 == 1 and one8 != 300 and not (one8 == 300)
    with pytest.raises(TypeError):
        one8 < 300  # unconvertible: NotImplemented both ways
    text = korvid.ValueString("a")
    assert text == "a" and text != 1 and text < "b" and "b" > text
    with pytest.raises(TypeError):
        text < 1
    assert (text == b"a") is False


def test_values_with_equal_natives_need_not_hash_alike():
    assert korvid.ValueString("a") == "a"
    assert hash(korvid.ValueString("a")) != hash("a")


# create


def test_create_defaults():
    empty = V.create(T.STRING)
    assert type(empty) is korvid.ValueString and empty == korvid.ValueString.EMPTY
    assert V.create(T.STRING, None) == ""
    assert V.create(T.INT8) == korvid.ValueInt8.ZERO and V.create(T.BOOL) == korvid.ValueBool.FALSE
    assert type(V.create(T.VOID)) is korvid.ValueVoid
    assert type(V.create(T.VOID, object())) is korvid.ValueVoid  # void takes anything


def test_create_converts_and_shares():
    assert V.create(T.INT16, 5) == 5 and type(V.create(T.INT16, 5)) is korvid.ValueInt16
    assert type(V.create(type=T.DOUBLE, initial_value=1)) is korvid.ValueDouble


@pytest.mark.parametrize("args, error, message", [
    ((5,), RuntimeError, "^the type must be a Korvid type, not int$"),
    ((None, 1), RuntimeError, "^the type must be a Korvid type, not NoneType$"),
    ((T.STRING, korvid.ValueInt8(1)), korvid.KorvidError,
     r":P_KorvidDecoderErrors:0:expected type 'str', got 'korvid.ValueInt8' while decoding 'create.string'.$"),
    ((T.INT8, 300), korvid.KorvidError, r"range of 'int8' while decoding 'create.int8'.$"),
    ((T.ANY_CONCEPT,), korvid.KorvidError, r":TypeErrors:1:expected key<any_concept>, got any_concept \[create\].$"),
    ((korvid.TypeKey(T.ANY_CONCEPT),), TypeError, "^any_concept is not a concept in key<any_concept>$"),
    ((korvid.TypeKey(T.ANY_CONCEPT), "00000000-0000-0000-0000-000000000000"), TypeError, "is not a concept in"),
])
def test_create_refusals(args, error, message):
    with pytest.raises(error, match=message):
        V.create(*args)


# deduce


@pytest.mark.parametrize("obj, cls, code", [
    (True, korvid.ValueBool, "bool"),
    (1, korvid.ValueInt64, "int64"),
    (1.0, korvid.ValueDouble, "double"),
    ("x", korvid.ValueString, "string"),
    (None, korvid.ValueVoid, "void"),
])
def test_deduce(obj, cls, code):
    value = V.deduce(obj)
    assert type(value) is cls and value.type_code() == code


def test_deduce_shares_a_value_and_refuses_unknown_objects():
    value = korvid.ValueInt8(3)
    assert V.deduce(value=value) == value and type(V.deduce(value)) is korvid.ValueInt8
    with pytest.raises(korvid.KorvidError, match=r":P_KorvidDecoderErrors:23:unhandled Python type 'frozenset'"):
        V.deduce(frozenset())
    with pytest.raises(korvid.KorvidError, match="unhandled Python type 'object'"):
        V.deduce(object())


# copy, succ


@pytest.mark.parametrize("value, successor", [
    (korvid.ValueBool(False), korvid.ValueBool(True)),
    (korvid.ValueInt8(1), korvid.ValueInt8(2)),
    (korvid.ValueString("a"), korvid.ValueString("a+")),
])
def test_succ(value, successor):
    assert V.succ(value) == successor and type(V.succ(value=value)) is type(value)


def test_copy_and_succ_require_values():
    assert V.copy(korvid.ValueString("a")) == "a" and type(V.copy(korvid.ValueVoid())) is korvid.ValueVoid
    for operation in (V.copy, V.succ, V.dumps):
        with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
            operation(1)


# loads, dumps


def test_dumps_gives_plain_data():
    assert V.dumps(korvid.ValueInt8(3)) == 3 and type(V.dumps(korvid.ValueInt8(3))) is int
    assert V.dumps(korvid.ValueString("a"), json=True) == "a"
    assert V.dumps(korvid.ValueVoid()) is None
    with pytest.raises(TypeError):
        V.dumps(korvid.ValueInt8(3), True)  # json is keyword-only


def test_loads_checks_its_arguments():
    with pytest.raises(TypeError):
        V.loads(1, T.INT8, None)  # definitions must be a korvid.DefinitionsConst
    with pytest.raises(TypeError):
        V.loads(1, 5, None)


def counts(*objects):
    gc.collect()
    return [sys.getrefcount(o) for o in objects]


def test_reference_counts_stay_balanced():
    # A reference missing or left over once per call would move a count by
    # the number of rounds; the singletons are immortal from 3.12 on.
    value = korvid.ValueInt8(3)
    watched = (None, True, False, NotImplemented, value)

    def rounds():
        for _ in range(20000):
            value == 3, value != "x", value == "x"
            korvid.ValueString("a") < "b"
            V.create(T.VOID, None).encoded()
            korvid.ValueInt8.try_parse("abc")
            V.dumps(korvid.ValueVoid())
            korvid.ValueInt8.cast(value)
            korvid.ValueBool(True).encoded()
            descriptor = korvid.TypeStructureDescriptor("S")
            descriptor.add_field("a", T.INT8)
            descriptor.fields()[0].default_value()
            korvid.TypeTuple([T.INT8]) == 5
            korvid.ValueUUId.try_parse("x"), korvid.ValueCommitId.INVALID.is_valid()
            V.collect_blob_ids(value)

    rounds()
    before = counts(*watched)
    rounds()
    after = counts(*watched)
    assert all(abs(a - b) < 1000 for a, b in zip(before, after)), (before, after)
