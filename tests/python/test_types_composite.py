"""The type classes of tuples, variants, vecs, vectors and xarrays, the
struct descriptor and its fields, and the parameterless classes' template."""
import pytest

import korvid

T = korvid.Type


@pytest.mark.parametrize("make, cls, code, text, description", [
    (lambda: korvid.TypeTuple([T.INT64, T.STRING]), korvid.TypeTuple, "tuple", "tuple<int64, string>",
     "tuple<int64, string>"),
    (lambda: korvid.TypeTuple(()), korvid.TypeTuple, "tuple", "tuple<>", "tuple<>"),
    (lambda: korvid.TypeTuple([T.INT64, T.INT64]), korvid.TypeTuple, "tuple", "tuple<int64, int64>",
     "tuple<int64, int64>"),
    (lambda: korvid.TypeVariant([T.STRING, T.INT64]), korvid.TypeVariant, "variant", "string|int64",
     "variant<string, int64>"),
    (lambda: korvid.TypeVec(T.DOUBLE, 3), korvid.TypeVec, "vec", "vec<double, 3>", "vec<double, 3>"),
    (lambda: korvid.TypeVec(numeric_type=T.DOUBLE, size=1), korvid.TypeVec, "vec", "vec<double, 1>",
     "vec<double, 1>"),
    (lambda: korvid.TypeVec(T.UINT8, 3), korvid.TypeVec, "vec", "vec<uint8, 3>", "vec<uint8, 3>"),
    (lambda: korvid.TypeVector(korvid.TypeVector(T.INT64)), korvid.TypeVector, "vector", "vector<vector<int64>>",
     "vector<vector<int64>>"),
    (lambda: korvid.TypeXArray(element_type=T.ANY), korvid.TypeXArray, "xarray", "xarray<any>", "xarray<any>"),
    (lambda: korvid.TypeVector(korvid.TypeKey(T.ANY_CONCEPT)), korvid.TypeVector, "vector",
     "vector<key<any_concept>>", "vector<key<any_concept>>"),
])
def test_construction_and_texts(make, cls, code, text, description):
    made = make()
    assert type(made) is cls and isinstance(made, korvid.Type)
    assert made.type_code() == code
    assert made.representation() == repr(made) == str(made) == text
    assert made.description() == description
    again = make()
    assert again == made and again is not made and not again < made
    assert type(made.runtime_id()) is korvid.ValueUUId and made.runtime_id() == again.runtime_id()
    with pytest.raises(TypeError):
        hash(made)
    with pytest.raises(TypeError):
        made.representation(namespace=None)
    assert not hasattr(made, "type_name")
    cast = cls.cast(made)
    assert cast == made and type(cast) is cls and cast is not made


def test_members():
    variant = korvid.TypeVariant([T.STRING, T.INT64])
    assert variant.types() == [T.STRING, T.INT64] and type(variant.types()[1]) is korvid.TypeInt64
    assert variant != korvid.TypeVariant([T.INT64, T.STRING])
    nested = korvid.TypeTuple([korvid.TypeVector(T.INT8), T.BOOL])
    assert type(nested.types()[0]) is korvid.TypeVector and korvid.TypeTuple([]).types() == []
    vec = korvid.TypeVec(T.FLOAT, 4)
    assert (vec.size(), vec.element_type()) == (4, T.FLOAT) and type(vec.element_type()) is korvid.TypeFloat
    assert vec.elements_type() == korvid.TypeVector(T.FLOAT) and type(vec.elements_type()) is korvid.TypeVector
    assert korvid.TypeVec(T.INT32, 2) != korvid.TypeVec(T.INT32, 3)
    xarray = korvid.TypeXArray(T.STRING)
    assert xarray.element_type() == T.STRING and xarray.elements_type() == korvid.TypeVector(T.STRING)
    assert korvid.TypeVector(T.INT8).element_type() == T.INT8
    assert korvid.TypeXArray.cast(xarray) == xarray


def test_variant_of_256_types():
    members = [korvid.TypeVec(T.INT8, n) for n in range(1, 257)]
    assert len(korvid.TypeVariant(members).types()) == 256
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:71:variant types are limited to 256, got 257 \.$"):
        korvid.TypeVariant(members + [T.INT8])


class Unreadable:
    def __len__(self):
        raise ValueError("no length")

    def __getitem__(self, index):
        raise ValueError("no item")


@pytest.mark.parametrize("make, error, message", [
    (lambda: korvid.TypeTuple(5), TypeError, "^types must be seq, not int$"),
    (lambda: korvid.TypeVariant({"a": T.INT8}), TypeError, "^types must be a sequence, not dict$"),
    (lambda: korvid.TypeVariant([]), TypeError, "^variant requires at least one type$"),
    (lambda: korvid.TypeVariant(()), TypeError, "^variant requires at least one type$"),
    (lambda: korvid.TypeTuple(["int64"]), RuntimeError, "^the type must be a Korvid type, not str$"),
    (lambda: korvid.TypeTuple("ab"), RuntimeError, "^the type must be a Korvid type, not str$"),
    (lambda: korvid.TypeVariant(Unreadable()), ValueError, "^no length$"),
    (lambda: korvid.TypeVariant([T.INT64] * 257 + [5]), RuntimeError, "not int$"),
    (lambda: korvid.TypeVariant([T.INT64, T.INT64]), korvid.KorvidError,
     r":Korvid.TypeVariant:TypeErrors:72:the type int64 is already used \[make\].$"),
    (lambda: korvid.TypeVariant([T.ANY_CONCEPT]), korvid.KorvidError,
     r":TypeErrors:1:expected key<any_concept>, got any_concept \[make\].$"),
    (lambda: korvid.TypeTuple([T.INT8, T.ANY_CONCEPT]), korvid.KorvidError, r":TypeErrors:1:expected key<any_concept>"),
    (lambda: korvid.TypeVector(T.ANY_CONCEPT), korvid.KorvidError,
     r":Korvid.TypeVector:TypeErrors:1:expected key<any_concept>, got any_concept \[make\].$"),
    (lambda: korvid.TypeXArray(T.ANY_CONCEPT), korvid.KorvidError, r":TypeErrors:1:expected key<any_concept>"),
    (lambda: korvid.TypeVector(5), RuntimeError, "^the type must be a Korvid type, not int$"),
    (lambda: korvid.TypeVec(5, 3), RuntimeError, "^the type must be a Korvid type, not int$"),
    (lambda: korvid.TypeVec(T.STRING, 3), TypeError, "^expected a numeric type for element_type, not string$"),
    (lambda: korvid.TypeVec(T.BOOL, 3), TypeError, "^expected a numeric type for element_type, not bool$"),
    (lambda: korvid.TypeVec(T.DOUBLE, 0), ValueError, "^the size must be greater than 1$"),
    (lambda: korvid.TypeVec(T.DOUBLE, -4), ValueError, "^the size must be greater than 1$"),
    (lambda: korvid.TypeVec(T.DOUBLE, 2**31), OverflowError, None),
    (lambda: korvid.TypeVec(T.DOUBLE, "3"), TypeError, None),
    (lambda: korvid.TypeTuple.cast(korvid.TypeVariant([T.INT64])), korvid.KorvidError,
     r":TypeErrors:110:expected tuple, got int64 \[cast\].$"),
    (lambda: korvid.TypeTuple.cast(5), RuntimeError, "^the type must be a Korvid type, not int$"),
    (lambda: korvid.TypeVariant.cast(T.INT8), korvid.KorvidError, r"expected variant, got int8 \[cast\].$"),
    (lambda: korvid.TypeVector.cast(korvid.TypeXArray(T.INT64)), korvid.KorvidError,
     r"expected vector, got xarray<int64> \[cast\].$"),
    (lambda: korvid.TypeXArray.cast(T.INT8), korvid.KorvidError, r"expected xarray, got int8 \[cast\].$"),
    (lambda: korvid.TypeVec.cast(T.INT8), korvid.KorvidError, r"expected vec, got int8 \[cast\].$"),
])
def test_refusals(make, error, message):
    with pytest.raises(error, match=message):
        make()


# The parameterless template, on the classes of this build.

@pytest.mark.parametrize("cls, constant, keyword", [
    (korvid.TypeVoid, T.VOID, "void"), (korvid.TypeUInt8, T.UINT8, "uint8"), (korvid.TypeUInt16, T.UINT16, "uint16"),
    (korvid.TypeUInt32, T.UINT32, "uint32"), (korvid.TypeUInt64, T.UINT64, "uint64"),
    (korvid.TypeUUId, T.UUID, "uuid"), (korvid.TypeString, T.STRING, "string"),
])
def test_parameterless_classes(cls, constant, keyword):
    made = cls(1, 2, key="ignored")
    assert made == constant and made is not constant and repr(made) == keyword
    assert made.type_name().name() == keyword and made.type_code() == keyword
    first, second = made.runtime_id(), constant.runtime_id()
    assert type(first) is korvid.ValueUUId and first == second and first is not second
    assert T.VOID < made or made == T.VOID


def test_parameterless_order_and_docs():
    assert T.UINT8 < T.UINT16 < T.UUID < T.STRING
    assert korvid.TypeUUId.type_name.__doc__ == "Return A TypeName."
    assert korvid.TypeString.type_name.__doc__.startswith("Return the TypeName: the namespace")
    assert (T.STRING == "string") is False and (T.STRING != 5) is True
    with pytest.raises(TypeError):
        T.STRING < 5


# Struct descriptors and fields.

def test_descriptor_texts_and_fields():
    descriptor = korvid.TypeStructureDescriptor("Point", documentation="a point")
    assert (descriptor.name(), descriptor.documentation()) == ("Point", "a point")
    assert descriptor.description() == repr(descriptor) == "{}:Point" and descriptor.fields() == []
    descriptor.add_field("x", T.DOUBLE)
    descriptor.add_field("y", T.DOUBLE, "the ordinate")
    assert descriptor.description() == "{x:double, y:double}:Point"
    x, y = descriptor.fields()
    assert (x.name(), y.name(), y.documentation(), x.documentation()) == ("x", "y", "the ordinate", "")
    assert type(x.type()) is korvid.TypeDouble and x.default_value() is None and repr(x) == "x:double"
    assert descriptor != korvid.TypeStructureDescriptor("Point") and descriptor == descriptor
    assert hash(descriptor) == hash(descriptor) and hash(x) == hash(x)  # identity
    with pytest.raises(TypeError):
        korvid.TypeStructureField()
    with pytest.raises(TypeError):
        korvid.TypeStructure()


def test_fields_from_values():
    descriptor = korvid.TypeStructureDescriptor("S")
    descriptor.add_field("zero", korvid.ValueInt32(0))
    descriptor.add_field("three", korvid.ValueInt32(3))
    descriptor.add_field("word", korvid.ValueString("hi"))
    zero, three, word = descriptor.fields()
    assert zero.default_value() is None and type(zero.type()) is korvid.TypeInt32
    assert three.default_value() == 3 and type(three.default_value()) is int
    assert type(three.default_value(encoded=False)) is korvid.ValueInt32
    assert repr(three) == "three:int32=3" and repr(word) == "word:string='hi'"
    with pytest.raises(TypeError):
        three.default_value(False)  # encoded is keyword-only


@pytest.mark.parametrize("name, type_or_value, documentation, error, message", [
    ("v", T.VOID, "", korvid.KorvidError, r":TypeErrors:43:the type void for field v is not supported.$"),
    ("k", T.ANY_CONCEPT, "", korvid.KorvidError, r":TypeErrors:1:expected key<any_concept>, got any_concept \[addField\].$"),
    ("n", 5, "", RuntimeError, "^the type must be a Korvid type, not int$"),
    ("n", korvid.ValueVoid(), "", korvid.KorvidError, r":TypeErrors:42:the type void for field n does not support default"),
    ("class", korvid.ValueVoid(), "", korvid.KorvidError, ":TypeErrors:42:"),  # the value is checked first
    ("d", korvid.ValueDouble(float("nan")), "", korvid.KorvidError,
     r":TypeErrors:45:the default value nan for field d is not expressible.$"),
    ("d", korvid.ValueFloat(float("inf")), "", korvid.KorvidError, ":TypeErrors:45:the default value inf"),
    ("type", T.INT8, "", korvid.KorvidError, r":TypeErrors:81:the identifier 'type' is invalid for a field definition \[addField\].$"),
    ("copy", T.INT8, "", korvid.KorvidError, ":TypeErrors:81:the identifier 'copy'"),
    ("class", T.INT8, "", korvid.KorvidError, ":TypeErrors:81:"),
    ("struct", T.INT8, "", korvid.KorvidError, ":TypeErrors:81:"),
    ("1x", T.INT8, "", korvid.KorvidError, ":TypeErrors:81:"),
    ("ok", T.INT8, 'a """ b', korvid.KorvidError,
     r':TypeErrors:131:the documentation must be valid UTF-8 and must not contain """.$'),
    ("a", T.INT8, "", korvid.KorvidError, r":TypeErrors:40:the field a is already defined.$"),
])
def test_add_field_refusals(name, type_or_value, documentation, error, message):
    descriptor = korvid.TypeStructureDescriptor("S")
    descriptor.add_field("a", T.STRING)
    with pytest.raises(error, match=message):
        descriptor.add_field(name, type_or_value, documentation)
    assert [f.name() for f in descriptor.fields()] == ["a"]


def test_descriptor_argument_rules():
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:131:"):
        korvid.TypeStructureDescriptor("S", documentation='"""')
    assert korvid.TypeStructureDescriptor("S", documentation='""').documentation() == '""'
    for call in (lambda: korvid.TypeStructureDescriptor("S", None), lambda: korvid.TypeStructureDescriptor(5),
                 lambda: korvid.TypeStructureDescriptor("S", documentation=None),
                 lambda: korvid.TypeStructureDescriptor("S").add_field("a", T.INT8, None),
                 lambda: korvid.TypeStructureDescriptor("S").add_field(5, T.INT8)):
        with pytest.raises(TypeError):
            call()
