"""The type classes: korvid.Type and its constants, the parameterless kinds
and the constructed kinds key, map, mat, optional and set."""
import re
import sys

import pytest

import korvid

T = korvid.Type

CONSTANTS = [  # attribute, class, type code keyword; in table order
    ("VOID", "TypeVoid", "void"), ("BOOL", "TypeBool", "bool"), ("UINT8", "TypeUInt8", "uint8"),
    ("UINT16", "TypeUInt16", "uint16"), ("UINT32", "TypeUInt32", "uint32"), ("UINT64", "TypeUInt64", "uint64"),
    ("INT8", "TypeInt8", "int8"), ("INT16", "TypeInt16", "int16"), ("INT32", "TypeInt32", "int32"),
    ("INT64", "TypeInt64", "int64"), ("FLOAT", "TypeFloat", "float"), ("DOUBLE", "TypeDouble", "double"),
    ("COMMIT_ID", "TypeCommitId", "commit_id"), ("BLOB_ID", "TypeBlobId", "blob_id"), ("UUID", "TypeUUId", "uuid"),
    ("STRING", "TypeString", "string"), ("BLOB", "TypeBlob", "blob"), ("ANY", "TypeAny", "any"),
    ("ANY_CONCEPT", "TypeAnyConcept", "any_concept"),
]
CODES = ["void", "bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "float", "double",
         "blob_id", "commit_id", "uuid", "string", "blob", "vec", "mat", "tuple", "optional", "vector", "set", "map",
         "xarray", "any", "variant", "enum", "struct", "key", "concept", "club", "any_concept"]


@pytest.mark.parametrize("attribute, cls, keyword", CONSTANTS)
def test_constants(attribute, cls, keyword):
    constant = getattr(T, attribute)
    assert type(constant) is getattr(korvid, cls)
    assert constant is getattr(T, attribute)
    fresh = getattr(korvid, cls)("ignored", key="ignored")
    assert fresh == constant and fresh is not constant
    assert repr(constant) == str(constant) == keyword
    assert constant.type_code() == keyword
    assert constant.representation() == constant.description() == keyword
    assert repr(constant.type_name()) == keyword and constant.type_name().name() == keyword
    assert getattr(korvid.TypeBool, attribute) is constant  # found through subclasses too
    doc = getattr(korvid, cls).__doc__
    assert doc == "The %s type.\n\nUse the static property Type.%s." % (keyword, attribute)


def test_constants_sort_in_code_order():
    constants = [getattr(T, attribute) for attribute, _, _ in CONSTANTS]
    ordered = sorted(constants)
    assert [CODES.index(t.type_code()) for t in ordered] == sorted(CODES.index(t.type_code()) for t in ordered)
    assert T.INT8 < T.INT64 and T.BLOB < T.ANY < T.ANY_CONCEPT
    assert T.INT64 <= T.INT64 and T.INT64 >= T.INT64 and not T.INT64 < T.INT64


def test_comparison_with_other_objects():
    assert (T.INT64 == 5) is False and (T.INT64 != 5) is True
    for less in (lambda: T.INT64 < 5, lambda: korvid.TypeSet(T.INT8) < "x"):
        with pytest.raises(TypeError):
            less()
    assert korvid.TypeSet(T.INT8) != 5


@pytest.mark.parametrize("value", [T.INT64, korvid.TypeSet(T.INT8), korvid.TypeKey(T.ANY_CONCEPT)])
def test_types_unhashable(value):
    with pytest.raises(TypeError):
        hash(value)


def test_namespace_argument_rules():
    with pytest.raises(TypeError):
        T.INT64.representation(namespace=None)
    with pytest.raises(TypeError):
        T.INT64.representation("x")
    with pytest.raises(TypeError):
        korvid.TypeSet(T.INT8).representation(namespace="x")
    with pytest.raises(TypeError):
        T.BLOB.representation(None)  # positional is allowed for blob, but must be a name space
    assert T.BLOB.representation() == "blob"


@pytest.mark.parametrize("cls, args, text", [
    ("TypeOptional", (T.INT32,), "optional<int32>"),
    ("TypeSet", (T.VOID,), "set<void>"),
    ("TypeMap", (T.STRING, T.INT64), "map<string, int64>"),
    ("TypeMat", (T.DOUBLE, 3, 2), "mat<double, 3, 2>"),
    ("TypeMat", (T.FLOAT, 0, 0), "mat<float, 0, 0>"),
    ("TypeKey", (T.ANY_CONCEPT,), "key<any_concept>"),
])
def test_constructed(cls, args, text):
    made = getattr(korvid, cls)(*args)
    assert repr(made) == made.representation() == made.description() == text
    assert made == getattr(korvid, cls)(*args)
    assert not made < getattr(korvid, cls)(*args)
    copy = getattr(korvid, cls).cast(made)
    assert copy == made and copy is not made and type(copy) is type(made)


def test_constructed_accessors():
    key = korvid.TypeKey(element_type=T.ANY_CONCEPT)
    assert (key.is_any_concept(), key.is_concept(), key.is_club()) == (True, False, False)
    assert type(key.element_type()) is korvid.TypeAnyConcept
    mat = korvid.TypeMat(numeric_type=T.UINT8, columns=4, rows=3)
    assert (mat.columns(), mat.rows(), mat.element_type()) == (4, 3, T.UINT8)
    assert korvid.TypeMap(T.STRING, T.INT64).key_type() == T.STRING
    assert korvid.TypeMap(T.STRING, T.INT64).element_type() == T.INT64
    assert korvid.TypeMap(T.STRING, T.INT64).keys_type() == korvid.TypeSet(T.STRING)
    nested = korvid.TypeOptional(korvid.TypeSet(T.INT8))
    assert nested.element_type() == korvid.TypeSet(T.INT8)
    # Same code: ordered by runtime id, consistently both ways.
    a, b = korvid.TypeSet(T.INT8), korvid.TypeSet(T.INT16)
    assert (a < b) != (b < a) and (a < b) == (b > a)
    assert korvid.TypeMap(T.STRING, T.INT8) < korvid.TypeKey(T.ANY_CONCEPT)  # 23 before 29


@pytest.mark.parametrize("make, error, message", [
    (lambda: korvid.TypeKey(T.INT64), korvid.KorvidError,
     r":Korvid.TypeKey:TypeErrors:0:expected a concept, a club or any_concept, got int64 \[make\].$"),
    (lambda: korvid.TypeSet(T.ANY_CONCEPT), korvid.KorvidError,
     r":Korvid.TypeSet:TypeErrors:1:expected key<any_concept>, got any_concept \[make\].$"),
    (lambda: korvid.TypeMap(T.ANY_CONCEPT, T.INT8), korvid.KorvidError, r":TypeErrors:1:expected key<any_concept>"),
    (lambda: korvid.TypeMat(T.BOOL, 2, 2), TypeError, "^expected numeric element_type, not bool$"),
    (lambda: korvid.TypeMat(T.STRING, 2, 2), TypeError, "^expected numeric element_type, not string$"),
    (lambda: korvid.TypeSet(5), RuntimeError, "^the type must be a Korvid type, not int$"),
    (lambda: korvid.TypeMap(T.INT8, None), RuntimeError, "^the type must be a Korvid type, not NoneType$"),
    (lambda: korvid.TypeKey.cast(T.INT64), korvid.KorvidError, r"TypeErrors:110:expected key, got int64 \[cast\].$"),
    (lambda: korvid.TypeMap.cast(korvid.TypeSet(T.INT8)), korvid.KorvidError, "expected map, got set<int8>"),
    (lambda: korvid.TypeConcept.cast(T.INT64), korvid.KorvidError, r"expected concept, got int64 \[cast\].$"),
    (lambda: korvid.TypeClub.cast(T.INT64), korvid.KorvidError, r"expected club, got int64 \[cast\].$"),
    (lambda: korvid.TypeEnumeration.cast(T.INT64), korvid.KorvidError, r"expected enum, got int64 \[cast\].$"),
    (lambda: korvid.TypeSet.cast(korvid.TypeName), RuntimeError, "not type$"),
    (lambda: korvid.TypeOptional(), TypeError, "element_type"),
])
def test_constructor_and_cast_errors(make, error, message):
    with pytest.raises(error, match=message):
        make()


@pytest.mark.parametrize("columns, rows", [(2**63 + 2, 2), (2**64 - 1, 3), (2**62, 4), (2**32, 2**32)])
def test_mat_sizes_that_cannot_be_held(columns, rows):
    # No mat whose components could not be counted or addressed is made.
    with pytest.raises(korvid.KorvidError, match=r":GeneralErrors:0:the size of mat<.*exceeds 2\^63 - 1 bytes \[make\].$"):
        korvid.TypeMat(T.FLOAT, columns, rows)


def test_hexdigest():
    digest = T.hexdigest(T.INT64)
    assert len(digest) == 40 and digest == digest.lower() and int(digest, 16) >= 0
    assert digest == T.hexdigest(type=korvid.TypeInt64())
    assert digest != T.hexdigest(T.INT32)
    assert T.hexdigest(korvid.TypeSet(T.INT8)) == T.hexdigest(korvid.TypeSet(T.INT8))
    with pytest.raises(TypeError):
        T.hexdigest(T.INT64, None)
    with pytest.raises(TypeError):
        T.hexdigest(T.INT64, hashing=None)
    with pytest.raises(RuntimeError, match="not int$"):
        T.hexdigest(5)


@pytest.mark.parametrize("type_, sized, blob_id, commit_id", [
    (T.INT64, True, False, False), (T.STRING, False, False, False), (T.ANY, False, True, True),
    (T.BLOB_ID, True, True, False), (T.COMMIT_ID, True, False, True),
    (korvid.TypeSet(T.BLOB_ID), False, True, False), (korvid.TypeMat(T.INT8, 2, 2), True, False, False),
])
def test_type_predicates(type_, sized, blob_id, commit_id):
    assert T.is_sized(type_) is sized
    assert T.use_blob_id(type=type_) is blob_id
    assert T.use_commit_id(type_) is commit_id


def test_encode_rejects_non_types():
    with pytest.raises(RuntimeError, match="^the type must be a Korvid type, not int$"):
        T.encode(5)
    with pytest.raises(TypeError):
        T.encode(T.INT64, stream_codec_instancing=None)
    with pytest.raises(TypeError):
        T.decode(b"\x00", object())


def test_type_names():
    first, second = T.INT64.type_name(), T.INT64.type_name()
    assert first == second and first is not second and hash(first) == hash(second)
    assert len({first, second}) == 1
    assert first != T.INT32.type_name() and (first < T.INT32.type_name()) == (T.INT32.type_name() > first)
    assert T.INT64.type_name() != "int64"
    with pytest.raises(TypeError):
        T.INT64.type_name() < "int64"
    with pytest.raises(TypeError):
        korvid.TypeName()


def test_enumeration_descriptor():
    descriptor = korvid.TypeEnumerationDescriptor("Color")
    assert repr(descriptor) == descriptor.description() == "{}:Color"
    descriptor.add_case("red")
    descriptor.add_case("green", "the colour of grass")
    assert repr(descriptor) == "{.red, .green}:Color"
    cases = descriptor.cases()
    assert [repr(c) for c in cases] == [".red", ".green"]
    assert cases[1].documentation() == "the colour of grass" and cases[0].documentation() == ""
    assert descriptor.cases()[0] != cases[0] and descriptor.cases()[0].name() == cases[0].name()
    assert (descriptor.name(), descriptor.documentation()) == ("Color", "")
    assert korvid.TypeEnumerationDescriptor("E", documentation="doc").documentation() == "doc"


@pytest.mark.parametrize("name, code, message", [
    ("red", 30, "the case red is already defined."),
    ("2x", 81, "the identifier '2x' is invalid for a case definition [addCase]."),
    ("_x", 81, "the identifier '_x' is invalid for a case definition [addCase]."),
    ("", 81, "the identifier '' is invalid for a case definition [addCase]."),
    ("enum", 81, "the identifier 'enum' is invalid for a case definition [addCase]."),
])
def test_enumeration_descriptor_refusals(name, code, message):
    descriptor = korvid.TypeEnumerationDescriptor("Color")
    descriptor.add_case("red")
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:%d:%s$" % (code, re.escape(message))):
        descriptor.add_case(name)
    assert len(descriptor.cases()) == 1  # a refused case changes nothing


def test_enumeration_descriptor_limits_and_documentation():
    descriptor = korvid.TypeEnumerationDescriptor("Many")
    for index in range(256):
        descriptor.add_case("c%d" % index)
    descriptor2 = korvid.TypeEnumerationDescriptor("Ok")
    for name in ("Enum", "class"):
        descriptor2.add_case(name)
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:31:the enum cases are limited to 256.$"):
        descriptor.add_case("c0")  # the limit is tested before the duplicate
    quotes = 'a """ b'
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:131:"):
        korvid.TypeEnumerationDescriptor("E", documentation=quotes)
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:131:"):
        descriptor2.add_case("x", quotes)
    with pytest.raises(TypeError):
        korvid.TypeEnumerationDescriptor("E", "doc")  # documentation is keyword-only
    with pytest.raises(TypeError):
        korvid.TypeEnumerationDescriptor("E", documentation=None)
    with pytest.raises(ValueError):
        korvid.TypeEnumerationDescriptor("E\0F")
    with pytest.raises(UnicodeEncodeError):
        korvid.TypeEnumerationDescriptor("\udc80")


def test_reference_counts_stay_balanced():
    # On 3.11 None, True, False and NotImplemented are counted like any other
    # object: a result returned without its own reference ends in
    # "deallocating None", a leak shows as growth.
    watched = [None, True, False, NotImplemented, korvid.TypeInt64, korvid.TypeSet, korvid.TypeName]
    set8 = korvid.TypeSet(T.INT8)

    def calls():
        T.is_sized(T.INT64), T.is_sized(T.STRING), T.use_blob_id(T.ANY)
        T.INT64 == 5, T.INT64 != T.INT8, set8 == set8, set8 < set8
        T.INT64.type_name() == 5
        korvid.TypeKey(T.ANY_CONCEPT).is_club()
        korvid.TypeSet.cast(set8).element_type()
        T.INT64.type_name().name()
        for fail in (lambda: korvid.TypeSet(5), lambda: korvid.TypeKey(T.INT8),
                     lambda: T.INT64.representation(namespace=None)):
            try:
                fail()
            except (RuntimeError, TypeError, korvid.KorvidError):
                pass

    calls()
    if hasattr(sys, "getrefcount") and sys.getrefcount(None) < 2**29:  # counted (not immortal)
        before = [sys.getrefcount(o) for o in watched]
        for _ in range(2000):
            calls()
        after = [sys.getrefcount(o) for o in watched]
        assert after == before
    else:
        for _ in range(2000):
            calls()
