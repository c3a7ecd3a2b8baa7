"""Scalar values are immutable: every way to a value of the same kind, its
constructor, copy, cast and the class constants, hands out the runtime value
itself, never a copy of it."""
import struct

import pytest

import korvid
import korvid_testing as t

E = ("enum", "E", ["a", "b"])


@pytest.mark.parametrize("make", [
    lambda: korvid.ValueString("ab"), lambda: korvid.ValueInt8(4), lambda: korvid.ValueUInt64(2**64 - 1),
    lambda: korvid.ValueDouble(0.5), lambda: korvid.ValueBool(True), lambda: korvid.ValueBlob(b"x"),
    lambda: korvid.ValueUUId.create(), lambda: korvid.ValueCommitId("ab" * 20), lambda: korvid.ValueVoid(),
])
def test_copies_casts_and_constructors_share(make):
    value = make()
    cls = type(value)
    for other in (value.copy(), korvid.Value.copy(value), cls.cast(value), korvid.Value.create(value.type(), value),
                  korvid.Value.deduce(value)):
        assert type(other) is cls and other is not value and t.same_value(other, value)
    if cls is not korvid.ValueVoid:
        assert t.same_value(cls(value), value)


def test_enumerations_share():
    b = korvid.ValueEnumeration(t.type(E), "b")
    assert t.same_value(b.copy(), b) and t.same_value(korvid.ValueEnumeration(t.type(E), b), b)


@pytest.mark.parametrize("made, constant", [
    (lambda: korvid.ValueString(), korvid.ValueString.EMPTY),
    (lambda: korvid.Value.create(korvid.Type.STRING), korvid.ValueString.EMPTY),
    (lambda: korvid.ValueInt8(None), korvid.ValueInt8.ZERO),
    (lambda: korvid.ValueBool(), korvid.ValueBool.FALSE),
    (lambda: korvid.ValueBool.try_parse("true"), korvid.ValueBool.TRUE),
    (lambda: korvid.ValueDouble(float("nan")), korvid.ValueDouble.NAN),
    # Every NaN, whatever its sign and payload, becomes the one quiet NaN.
    (lambda: korvid.ValueDouble(struct.unpack("<d", struct.pack("<Q", 0xfff0000000000001))[0]), korvid.ValueDouble.NAN),
    (lambda: korvid.ValueFloat(struct.unpack("<f", struct.pack("<I", 0xffc00001))[0]), korvid.ValueFloat.NAN),
    (lambda: korvid.ValueDouble.try_parse("-nan"), korvid.ValueDouble.NAN),
    (lambda: korvid.ValueFloat.try_parse("-inf"), korvid.ValueFloat.NEG_INF),
    (lambda: korvid.ValueUUId(), korvid.ValueUUId.INVALID),
    (lambda: korvid.ValueCommitId(None), korvid.ValueCommitId.INVALID),
])
def test_defaults_are_the_class_constants(made, constant):
    assert t.same_value(made(), constant)
