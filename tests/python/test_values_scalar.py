"""The scalar value classes: booleans and numbers, strings and void, blobs,
and the identifiers blob_id, commit_id and uuid."""
import math
import re

import pytest

import korvid

T = korvid.Type
NIL = "00000000-0000-0000-0000-000000000000"
DECODER = ":P_Korvid:P_KorvidDecoderErrors:"

# class, keyword, a value inside the range, the range's ends where they exist
INTEGERS = [
    (korvid.ValueUInt8, "uint8", 0, 255), (korvid.ValueUInt16, "uint16", 0, 65535),
    (korvid.ValueUInt32, "uint32", 0, 2**32 - 1), (korvid.ValueUInt64, "uint64", 0, 2**64 - 1),
    (korvid.ValueInt8, "int8", -128, 127), (korvid.ValueInt16, "int16", -2**15, 2**15 - 1),
    (korvid.ValueInt32, "int32", -2**31, 2**31 - 1), (korvid.ValueInt64, "int64", -2**63, 2**63 - 1),
]
NUMBERS = [cls for cls, *_ in INTEGERS] + [korvid.ValueFloat, korvid.ValueDouble]


@pytest.mark.parametrize("cls, keyword, low, high", INTEGERS)
def test_integer_classes(cls, keyword, low, high):
    assert cls() == cls(None) == cls.ZERO == 0 and cls.ONE == 1
    assert type(cls.ZERO) is cls and cls.ZERO.type_code() == keyword
    for number in (low, high):
        made = cls(number)
        assert made.encoded() == number and type(made.encoded()) is int
        assert repr(made) == str(number) and made.description() == "%d:%s" % (number, keyword)
    assert cls(True) == 1 and cls(initial_value=False) == 0
    assert cls.__doc__ == ("A value of type %s. Seamless with a Python int.\n\nOr use Value.create(Type.%s "
                           "[, initial_value])." % (keyword, keyword.upper()))
    assert cls.cast.__doc__ == "Return value as an %s, or raise if it is not one." % keyword
    last = " parse." if keyword == "int8" else "\nparse."
    assert cls.try_parse.__doc__ == "Return string parsed as an %s, or None if it does not%s" % (keyword, last)
    assert cls.encoded.__doc__ == "Return a Python int."


# (class, argument, code, message end)
CONSTRUCTOR_REFUSALS = [
    (korvid.ValueInt8, 128, 11, "value is not in the range of 'int8' while decoding 'P_Korvid_ValueInt8.tp_new.int8'."),
    (korvid.ValueInt8, -129, 11, "range of 'int8' while decoding 'P_Korvid_ValueInt8.tp_new.int8'."),
    (korvid.ValueInt8, 2**64, 10, "Python As LongLong failed while decoding 'P_Korvid_ValueInt8.tp_new.int8'."),
    (korvid.ValueInt8, "1", 0, "expected type 'long', got 'str' while decoding 'P_Korvid_ValueInt8.tp_new.int8'."),
    (korvid.ValueInt8, korvid.ValueInt16(1), 0, "got 'korvid.ValueInt16' while decoding 'P_Korvid_ValueInt8.tp_new.int8'."),
    (korvid.ValueInt64, 2**63, 10, "Python As LongLong failed while decoding 'P_Korvid_ValueInt64.tp_new.int64'."),
    (korvid.ValueUInt8, 256, 11, "range of 'uint8' while decoding 'P_Korvid_ValueUInt8.tp_new'."),
    (korvid.ValueUInt8, -1, 10, "Python As UnsignedLongLong failed while decoding 'P_Korvid_ValueUInt8.tp_new'."),
    (korvid.ValueUInt16, -1, 10, "UnsignedLongLong failed while decoding 'P_Korvid_ValueUInt16.tp_new.uint16'."),
    (korvid.ValueUInt64, 2**64, 10, "UnsignedLongLong failed while decoding 'P_Korvid_ValueUInt64.tp_new.uint64'."),
    (korvid.ValueBool, 1, 0, "expected type 'bool', got 'int' while decoding 'P_Korvid_ValueBool.tp_new'."),
    (korvid.ValueDouble, True, 0, "expected type 'float', got 'bool' while decoding 'P_Korvid_ValueDouble.tp_new.double'."),
    (korvid.ValueDouble, 10**400, 10, "Python As double failed while decoding 'P_Korvid_ValueDouble.tp_new.double'."),
    (korvid.ValueFloat, 1e39, 11, "range of 'float' while decoding 'P_Korvid_ValueFloat.tp_new.float'."),
    (korvid.ValueFloat, "x", 0, "expected type 'float', got 'str' while decoding 'P_Korvid_ValueFloat.tp_new.float'."),
]


@pytest.mark.parametrize("cls, argument, code, message", CONSTRUCTOR_REFUSALS)
def test_constructor_refusals(cls, argument, code, message):
    with pytest.raises(korvid.KorvidError) as raised:
        cls(argument)
    text = str(raised.value)
    assert DECODER + "%d:" % code in text and text.endswith(message), text


def test_float_subclass_is_refused():
    class F(float):
        pass
    with pytest.raises(korvid.KorvidError, match="expected type 'float', got 'F'"):
        korvid.ValueDouble(F(1.0))


def test_bool():
    B = korvid.ValueBool
    assert B() == B.FALSE == False and B(True) == B.TRUE and repr(B.TRUE) == "true" and repr(B.FALSE) == "false"
    assert bool(B.FALSE) is True and B.FALSE.encoded() is False
    assert B.FALSE < B.TRUE and hash(B.TRUE) == 1 and hash(B.FALSE) == 0
    assert B.__doc__ == ("A value of type bool. Seamless with a Python bool.\n\nOr use Value.create(Type.BOOL "
                         "[, True|False]).")
    assert B.representation.__doc__ == "Return the value written out: true or false."
    assert B.try_parse("true") == B.TRUE and B.try_parse("True") is None and B.try_parse(" true") is None


@pytest.mark.parametrize("cls, nan_hash", [(korvid.ValueFloat, 2143289344), (korvid.ValueDouble, 9221120237041090560)])
def test_reals(cls, nan_hash):
    assert cls() == cls.ZERO and repr(cls()) == "0.0" and cls.ONE == 1.0
    nan = cls(float("nan"))
    assert nan == cls.NAN and nan == float("nan") and nan < cls.NEG_INF and cls.NEG_INF < cls.INF
    assert hash(nan) == hash(cls.NAN) == nan_hash
    assert math.isnan(nan.encoded()) and cls(float("inf")) == cls.INF and repr(cls.INF) == "inf"
    minus_zero = cls(-0.0)
    assert minus_zero == cls.ZERO and hash(minus_zero) == 0 and repr(minus_zero) == "-0.0"
    assert cls(1) == 1.0 and type(cls(1).encoded()) is float
    assert cls.try_parse("nan") == cls.NAN and cls.try_parse("1e400") is None
    assert "NaN is a single data-model value here" in cls.__doc__


@pytest.mark.parametrize("value, text", [
    (korvid.ValueDouble(0.1), "0.1"), (korvid.ValueDouble(2.0), "2.0"), (korvid.ValueDouble(1 / 3), "0.333333"),
    (korvid.ValueDouble(1234.5678), "1234.57"), (korvid.ValueDouble(1e-7), "1e-07"),
    (korvid.ValueDouble(1234567.5), "1.23457e+06"), (korvid.ValueDouble(1e20), "100000000000000000000.0"),
    (korvid.ValueDouble.NEG_INF, "-inf"), (korvid.ValueDouble.NAN, "nan"),
    (korvid.ValueFloat(2**24 + 1), "16777216.0"), (korvid.ValueInt8(-5), "-5"), (korvid.ValueDouble(0.5), "0.5"),
])
def test_number_texts(value, text):
    assert repr(value) == value.representation() == text


def test_number_conversions_and_comparisons():
    assert korvid.ValueFloat(0.1).encoded() == 0.10000000149011612 and korvid.ValueFloat(0.1) == 0.1
    assert korvid.ValueUInt64(2**64 - 1).encoded() == 2**64 - 1 and hash(korvid.ValueUInt64(2**64 - 1)) == 1
    assert hash(korvid.ValueInt64(-1)) == 1 and hash(-1) == -2
    assert korvid.ValueInt8(5) == 5 and korvid.ValueInt8(1) == True and korvid.ValueDouble(1.0) == 1
    assert korvid.ValueInt32(True).encoded() == 1
    kinds = [cls.ONE for cls in NUMBERS]
    assert sorted(kinds, reverse=True) == kinds[::-1]  # kinds order by type code
    assert korvid.ValueBool.TRUE < korvid.ValueUInt8.ZERO
    assert korvid.ValueDouble(0.5) == 0.5 and hash(korvid.ValueDouble(0.5)) != hash(0.5)


@pytest.mark.parametrize("cls, text, result", [
    (korvid.ValueInt8, "12abc", 12), (korvid.ValueInt8, "abc", None), (korvid.ValueInt8, "", None),
    (korvid.ValueInt8, "300", None), (korvid.ValueInt16, " +42", 42), (korvid.ValueInt64, "-7", -7),
    (korvid.ValueUInt64, "-1", None), (korvid.ValueUInt64, " -1", None), (korvid.ValueUInt32, "\t-0", None), (korvid.ValueUInt8, " -1", None),
    (korvid.ValueUInt32, "-1", None), (korvid.ValueUInt16, "+9", 9), (korvid.ValueFloat, "1e39", None),
    (korvid.ValueFloat, "0.5", 0.5), (korvid.ValueDouble, "0x10", 16.0), (korvid.ValueDouble, "INF", float("inf")),
])
def test_try_parse(cls, text, result):
    parsed = cls.try_parse(text)
    if result is None:
        assert parsed is None
    else:
        assert type(parsed) is cls and parsed.encoded() == result


@pytest.mark.parametrize("argument, error", [(5, TypeError), ("1\0", ValueError), (None, TypeError)])
def test_try_parse_takes_a_str(argument, error):
    with pytest.raises(error):
        korvid.ValueInt8.try_parse(argument)


def test_number_cast():
    with pytest.raises(korvid.KorvidError, match=r":Korvid.ValueInt8:TypeErrors:110:expected int8, got int16 \[cast\].$"):
        korvid.ValueInt8.cast(korvid.ValueInt16(3))
    with pytest.raises(RuntimeError, match="not int$"):
        korvid.ValueInt8.cast(3)
    assert korvid.ValueInt8.cast(korvid.ValueInt8(3)) == 3


# Strings and void


def test_strings():
    S = korvid.ValueString
    for empty in (S(), S(None), S(""), S.EMPTY):
        assert repr(empty) == "''" and empty == S.EMPTY
    assert repr(S("a'b\\c\nd\x01e\u00e9")) == "'a\\'b\\\\c\\nd\\u0001e\u00e9'"
    assert repr(S("\b\f\r\t")) == "'\\b\\f\\r\\t'"
    abc = S("abc")
    assert abc == "abc" and (abc == b"abc") is False and abc != korvid.ValueBlob(b"abc")
    assert S(abc) == abc and abc.encoded() == "abc" and abc.description() == "'abc':string"
    assert hash(abc) == hash(S("abc")) and abc < S("abd")
    assert S.__doc__ == "A value of type string. Seamless with a Python str.\n\nOr use Value.create(Type.STRING [, initial_value])."
    with pytest.raises(korvid.KorvidError, match=DECODER + "0:expected type 'str', got 'int' while decoding "
                       "'P_Korvid_ValueString.tp_new.string'.$"):
        S(1)
    with pytest.raises(UnicodeEncodeError):
        S("\ud800")
    with pytest.raises(korvid.KorvidError, match=r"expected string, got int8 \[cast\]"):
        S.cast(korvid.ValueInt8(1))


def test_void():
    void = korvid.ValueVoid(1, 2, key=3)
    assert void == None and void == 0 and void == "x" and void == korvid.ValueVoid()
    assert void != korvid.ValueBool.FALSE and void < korvid.ValueBool.FALSE
    assert void <= 5 and not void < 5
    encoded = void.encoded()
    assert type(encoded) is korvid.ValueVoid and encoded is not void and encoded == void
    assert void.representation() == void.description() == repr(void) == "void"
    assert type(void.copy()) is korvid.ValueVoid and hash(void) == hash(korvid.ValueVoid())
    assert korvid.ValueVoid.description.__doc__.startswith("Return the same as representation(); namespace is ignored")
    with pytest.raises(TypeError):
        void.description(namespace="x")


# Blobs


def test_blob_sequence_and_buffer():
    blob = korvid.ValueBlob(b"abc")
    assert (len(blob), blob.size(), blob[0], blob[-1], list(blob)) == (3, 3, 97, 99, [97, 98, 99])
    assert bytes(memoryview(blob)) == b"abc" and blob.encoded() == b"abc" and type(blob.encoded()) is bytes
    for index in (3, -4):
        with pytest.raises(IndexError, match="^blob index out of range$"):
            blob[index]
    with pytest.raises(TypeError):
        blob[0:1]
    view = memoryview(blob)
    assert view.readonly and view.format == "B" and view.obj is blob
    with pytest.raises(TypeError):
        view[0] = 1
    assert 98 in blob and 5 not in blob
    del blob
    assert bytes(view) == b"abc"  # the view keeps the bytes alive


@pytest.mark.parametrize("argument", [None, b"", "", bytearray()])
def test_empty_blobs(argument):
    blob = korvid.ValueBlob() if argument is None else korvid.ValueBlob(argument)
    assert blob.size() == 0 and repr(blob) == "blob(0)" and bytes(memoryview(blob)) == b""


def test_blob_conversions():
    blob = korvid.ValueBlob(bytearray(b"hello"))
    assert korvid.ValueBlob("aGVsbG8=") == blob and blob.base64_encode() == "aGVsbG8="
    assert korvid.ValueBlob.base64_decode("aGVsbG8=") == blob
    assert korvid.ValueBlob.base64_decode(korvid.ValueString("aGVsbG8=")) == blob
    assert blob == b"hello" and blob == "aGVsbG8=" and blob != korvid.ValueString("hello")
    assert blob.description() == "blob(5):blob" and korvid.ValueBlob(blob) == blob
    assert blob.sha1() == "aaf4c61ddcc5e8a2dabede0f3b482cd9aea9434d" and blob.sha1(1, x=2) == blob.sha1()
    assert korvid.ValueBlob().sha1() == "da39a3ee5e6b4b0d3255bfef95601890afd80709"
    assert korvid.ValueBlob(memoryview(b"xy")) == b"xy"


@pytest.mark.parametrize("make, error, message", [
    (lambda: korvid.ValueBlob.base64_decode("abc"), korvid.KorvidError, "Invalid base64 length!"),
    (lambda: korvid.ValueBlob.base64_decode("a=bc"), korvid.KorvidError, "Invalid padding in base64!"),
    (lambda: korvid.ValueBlob.base64_decode("ab*c"), korvid.KorvidError, "Invalid character in base64!"),
    (lambda: korvid.ValueBlob.base64_decode(5), korvid.KorvidError, DECODER + "0:expected type 'str'"),
    (lambda: korvid.ValueBlob(5), korvid.KorvidError,
     "expected type 'buffer|str(base64)', got 'int' while decoding 'P_Korvid_ValueBlob.tp_new.blob'."),
    (lambda: korvid.ValueBlob(memoryview(b"abcd")[::2]), korvid.KorvidError,
     ":40:require a not empty continuous buffer of unsigned byte 'P_Korvid_ValueBlob.tp_new.blob.blob'."),
    (lambda: korvid.ValueBlob(b"").embed(5), TypeError, None),
])
def test_blob_refusals(make, error, message):
    with pytest.raises(error, match=message and re.escape(message)):
        make()


def test_embed():
    assert korvid.ValueBlob(bytes([1, 2, 255])).embed("x") == (
        "static unsigned char const x_data[] = {\n 0x01, 0x02, 0xff\n};\n")
    assert korvid.ValueBlob().embed(name="e") == "static unsigned char const e_data[] = {\n};\n"
    thirteen = korvid.ValueBlob(bytes(range(13))).embed("_t13")
    lines = thirteen.split("\n")
    assert len(lines) == 5 and lines[1].count("0x") == 12 and lines[2] == " 0x0c" and lines[4] == ""


@pytest.mark.parametrize("name", ["", "1x", "a b", "x;y", "int", "class", "struct", "restrict", "_Bool",
                                  "namespace", "x\u00e9", "a-b", "a\nb"])
def test_embed_takes_only_c_identifiers_that_are_no_keyword(name):
    with pytest.raises(ValueError, match="^the name must be a C identifier that is not a C or C\\+\\+ keyword"):
        korvid.ValueBlob(b"a").embed(name)


# Identifiers


def test_uuid():
    U = korvid.ValueUUId
    for nil in (U(), U(None), U.try_parse(NIL)):
        assert nil == U.INVALID and not nil.is_valid() and nil.encoded() == NIL
    made, other = U.create(), U.create()
    assert made.is_valid() and made != other and type(made) is U
    text = made.encoded()
    assert repr(made) == made.representation() == text and made.description() == text + ":uuid"
    assert U(text) == made and made == text.upper() and U.create(text) == made and U.create(uuid_string=made) == made
    assert U.try_parse("x") is None and U.try_parse(text + "0") is None
    with pytest.raises(korvid.KorvidError, match=DECODER + "0:expected type 'str', got 'NoneType' while decoding "
                       "'checkValue.uuid'.$"):
        U.create(None)
    with pytest.raises(korvid.KorvidError, match=r":Korvid.UUId:UUIdErrors:1:The literal zz is a malformed UUId."):
        U("zz")
    with pytest.raises(korvid.KorvidError, match=DECODER + "0:expected type 'str', got 'int' while decoding "
                       "'P_Korvid_ValueUUId.tp_new.uuid'.$"):
        U(5)
    assert (made == "zz") is False
    assert U.cast.__doc__ == "Return value as an uuid, or raise if it is not one."


def test_commit_id():
    C = korvid.ValueCommitId
    assert C() == C(None) == C.INVALID and not C.INVALID.is_valid() and C.INVALID.encoded() == "0" * 40
    parsed = C.try_parse("AB" * 20)
    assert parsed.encoded() == "ab" * 20 and parsed.is_valid() and parsed == "AB" * 20
    assert C.try_parse("a" * 39) is None and C.try_parse("a" * 41) is None and C.try_parse("g" * 40) is None
    assert C(parsed) == parsed and parsed.description() == "ab" * 20 + ":commit_id" and repr(parsed) == "ab" * 20
    with pytest.raises(korvid.KorvidError, match=r":Korvid.CommitId:CommitIdErrors:0:expected size 40, got 39 for a{39}.$"):
        C("a" * 39)
    with pytest.raises(korvid.KorvidError, match=":CommitIdErrors:1:the character g at index 7 is not an hexa digit.$"):
        C("a" * 7 + "g" + "a" * 32)
    with pytest.raises(korvid.KorvidError, match=DECODER + "0:expected type 'str or commit_id', got 'korvid.ValueBlobId' "
                       "while decoding 'P_Korvid_ValueCommitId.tp_new.commit_id'.$"):
        C(korvid.ValueBlobId.INVALID)
    assert C.try_parse.__doc__ == "Return string parsed as a commit_id, or None if it does not\nparse."


def test_blob_id():
    B = korvid.ValueBlobId
    assert not B.INVALID.is_valid() and B.INVALID.encoded() == "0" * 40
    assert B.try_parse("ab" * 20).encoded() == "ab" * 20 and B.try_parse("x") is None
    for call in (lambda: B(), lambda: B(None, korvid.ValueBlob()), lambda: B(korvid.ValueBlob(), korvid.ValueBlob())):
        with pytest.raises(TypeError):
            call()
    assert B.INVALID.type_code() == "blob_id" and type(B.INVALID.type()) is korvid.TypeBlobId
    with pytest.raises(korvid.KorvidError, match=r"expected blob_id, got uuid \[cast\]"):
        B.cast(korvid.ValueUUId())


# A NUL inside an identifier's text must not cut the text short: the parser
# sees the whole text and refuses it, where the text before the NUL alone
# would have parsed.
@pytest.mark.parametrize("make, message", [
    (lambda: korvid.ValueUUId(NIL + "\0"), ":Korvid.UUId:UUIdErrors:1:"),
    (lambda: korvid.ValueUUId(NIL[:-1] + "\0"), ":Korvid.UUId:UUIdErrors:1:"),
    (lambda: korvid.ValueUUId.create(NIL + "\0x"), ":Korvid.UUId:UUIdErrors:1:"),
    (lambda: korvid.ValueCommitId("ab" * 20 + "\0"), ":CommitIdErrors:0:expected size 40, got 41"),
    (lambda: korvid.ValueCommitId("ab" * 19 + "a\0"), ":CommitIdErrors:1:the character "),
    (lambda: korvid.ValueBlob("YWJj\0"), ":Base64Errors:0:"),
    (lambda: korvid.ValueBlob.base64_decode("YWJj\0"), ":Base64Errors:0:"),
])
def test_identifier_texts_holding_a_nul_are_refused(make, message):
    with pytest.raises(korvid.KorvidError, match=re.escape(message)):
        make()


@pytest.mark.parametrize("use", [
    lambda v: v + 1, lambda v: -v, lambda v: int(v), lambda v: float(v), lambda v: [0, 1][v], lambda v: range(v),
])
def test_numbers_have_no_number_protocol(use):
    for value in (korvid.ValueInt8(1), korvid.ValueDouble(1.0), korvid.ValueBool.TRUE):
        with pytest.raises(TypeError):
            use(value)


def test_every_number_is_true():
    assert all(bool(cls.ZERO) for cls in NUMBERS) and bool(korvid.ValueBool.FALSE)
