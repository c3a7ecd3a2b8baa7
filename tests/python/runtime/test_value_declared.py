"""Enumeration values and struct types, on runtime types that korvid_testing
declares."""
import pytest

import korvid
import korvid_testing as t

T = korvid.Type
E = ("enum", "E", ["a", "b"])
F = ("enum", "F", ["a", "b"])
COLOR = ("enum", "geo::Color", ["red", "green"])
POINT = ("struct", "geo::Point", [("x", T.DOUBLE), ("y", T.DOUBLE)])


def test_enumeration_values():
    e = t.type(E)
    first = korvid.ValueEnumeration(e)
    assert first.name() == "a" and first.index() == 0 and first == korvid.Value.create(e)
    for given in ("b", "E.b", 1, "E.b.ignored", "b."):
        b = korvid.ValueEnumeration(e, given)
        assert (b.name(), b.index()) == ("b", 1)
    assert repr(b) == b.representation() == ".b" and b.description() == ".b:E" and b.type_code() == "enum"
    assert type(b.type()) is korvid.TypeEnumeration and b.type() == e and b.type_enumeration() == e
    shared = korvid.ValueEnumeration(type_enumeration=e, initial_value=b)
    assert shared == b and shared.hash() == b.hash() and hash(shared) == hash(b)
    assert b == "b" and b == "E.b" and b == 1 and b != ".b" and b != "c" and b != 2
    with pytest.raises(TypeError):
        b < "c"
    assert first < b and korvid.ValueEnumeration.cast(b) == b and b.copy() == b
    assert not hasattr(b, "encoded")


def test_enumeration_try_parse():
    e = t.type(E)
    assert korvid.ValueEnumeration.try_parse("b", e).name() == "b"
    assert korvid.ValueEnumeration.try_parse(string="a", type_enumeration=e).index() == 0
    for text in ("E.b", "c", ".b", ""):
        assert korvid.ValueEnumeration.try_parse(text, e) is None
    with pytest.raises(TypeError):
        korvid.ValueEnumeration.try_parse("b", T.INT8)


@pytest.mark.parametrize("given, error, message", [
    # The representation .b is no case name: its empty first part is no enumeration.
    (".b", korvid.KorvidError, r"P_KorvidDecoderErrors:22:expected enumeration named 'E', got '' "),
    ("..b", korvid.KorvidError, r"P_KorvidDecoderErrors:22:expected enumeration named 'E', got '' "),
    ("F.b", korvid.KorvidError, r"P_KorvidDecoderErrors:22:expected enumeration named 'E', got 'F' "),
    ("", korvid.KorvidError, "P_KorvidDecoderErrors"),
    ("c", korvid.KorvidError, r":TypeErrors:33:the case c is not defined for enum E"),
    (2, korvid.KorvidError, r":TypeErrors:34:"),
    (256, korvid.KorvidError, r":11:value is not in the range of 'uint8' while decoding "
                              r"'P_Korvid_ValueEnumeration.tp_new.enum\('E'\)'.$"),
    (-1, korvid.KorvidError, r":10:Python As UnsignedLongLong failed"),
    (1.0, korvid.KorvidError, r":0:expected type 'str \| int', got 'float'"),
])
def test_enumeration_refusals(given, error, message):
    with pytest.raises(error, match=message):
        korvid.ValueEnumeration(t.type(E), given)


def test_enumeration_of_another_type():
    with pytest.raises(TypeError, match="^expect type E for initial_value, got F$"):
        korvid.ValueEnumeration(t.type(E), korvid.ValueEnumeration(t.type(F)))
    with pytest.raises(TypeError):
        korvid.ValueEnumeration(T.INT8)
    with pytest.raises(TypeError):
        korvid.ValueEnumeration()
    assert korvid.ValueEnumeration(t.type(E)) != korvid.ValueEnumeration(t.type(F))


def test_enumeration_in_a_name_space():
    color = t.type(COLOR)
    green = korvid.ValueEnumeration(color, "geo::Color.green")
    assert green.name() == "green" and green.description() == ".green:geo::Color"


def test_struct_types():
    point = t.type(POINT)
    assert type(point) is korvid.TypeStructure and point.type_code() == "struct"
    assert repr(point) == point.representation() == "geo::Point"
    assert point.description() == "{x:double, y:double}:geo::Point"
    assert point.type_name().name() == "Point" and point.documentation() == ""
    assert [f.name() for f in point.fields()] == ["x", "y"] and type(point.fields()[0]) is korvid.TypeStructureField
    assert point.query("x").name() == "x" and point.query("z") is None and point.check("y").name() == "y"
    with pytest.raises(korvid.KorvidError, match=r":Korvid.TypeStructure:TypeErrors:41:the field z is not defined in "
                       r"struct geo::Point.$"):
        point.check("z")
    assert point.is_compact() and korvid.TypeStructure.cast(point) == point
    assert t.type(("struct", "S2", [("s", T.STRING)])).is_compact() is False
    assert point == t.type(POINT) and point != korvid.TypeStructureDescriptor("Point")
    with pytest.raises(korvid.KorvidError, match=r"expected struct, got int8 \[cast\]"):
        korvid.TypeStructure.cast(T.INT8)
    with pytest.raises(TypeError):
        hash(point)


def test_struct_texts_name_field_types_from_the_struct_name_space():
    point, color = t.type(POINT), t.type(COLOR)
    line = t.type(("struct", "geo::Line", [("a", point), ("c", color)]))
    elsewhere = t.type(("struct", "other::M", [("a", point)]))
    assert line.description() == "{a:Point, c:Color}:geo::Line" and repr(line) == "geo::Line"
    assert elsewhere.description() == "{a:geo::Point}:other::M"
    assert [repr(f) for f in line.fields()] == ["a:geo::Point", "c:geo::Color"]
    descriptor = korvid.TypeStructureDescriptor("Q")
    descriptor.add_field("c", korvid.ValueEnumeration(color, "green"))
    assert descriptor.description() == "{c:geo::Color=.green}:Q"


def test_create_keys_needs_a_concept():
    club = t.type(("key", ("club", "N::Pets", [("concept", "N::Dog")])))
    with pytest.raises(TypeError, match="^N::Pets is not a concept in key<N::Pets>$"):
        korvid.Value.create(club)
    with pytest.raises(TypeError, match="is not a concept in"):
        korvid.Value.create(club, "00000000-0000-0000-0000-000000000000")
