"""The classes of concepts, clubs, enumerations and keys, on runtime types
that korvid_testing declares."""
import pytest

import korvid
import korvid_testing as t

T = korvid.Type
ANIMAL = ("concept", "N::Animal")
DOG = ("concept", "N::Dog", ANIMAL)
PUPPY = ("concept", "N::Puppy", DOG)


def test_concepts():
    animal, dog = t.type(ANIMAL), t.type(DOG)
    assert type(dog) is korvid.TypeConcept and isinstance(dog, korvid.Type)
    assert repr(dog) == dog.representation() == dog.description() == "N::Dog"
    assert dog.type_code() == "concept" and dog.type_name().name() == "Dog"
    assert repr(dog.type_name()) == "N::Dog"
    assert dog.documentation() == "doc of Dog"
    assert animal.parent() is None
    assert dog.parent() == animal and dog.parent() is not animal
    assert dog.is_member(dog) and dog.is_member(animal) and not animal.is_member(dog)
    assert dog != animal and dog < t.type(("club", "N::Pets", [DOG]))  # 30 before 31
    with pytest.raises(TypeError):
        dog.is_member(None)
    with pytest.raises(TypeError):
        dog.is_member(t.type(("club", "N::Pets", [DOG])))
    with pytest.raises(TypeError):
        hash(dog)
    with pytest.raises(korvid.KorvidError, match=r"TypeErrors:110:expected club, got N::Dog \[cast\].$"):
        korvid.TypeClub.cast(dog)
    assert korvid.TypeConcept.cast(dog) == dog


def test_clubs():
    a, b = t.type(("concept", "N::A")), t.type(("concept", "N::B"))
    child = t.type(("concept", "N::AChild", ("concept", "N::A")))
    club = t.type(("club", "N::AB", [("concept", "N::B"), ("concept", "N::A")]))
    members = club.members()
    assert sorted(repr(m) for m in members) == ["N::A", "N::B"]
    assert club.is_member(a) and club.is_member(b) and not club.is_member(child)
    assert club.type_code() == "club" and club.documentation() == "doc of AB"
    assert t.type(("club", "N::Empty", [])).members() == []


def test_enumerations():
    color = t.type(("enum", "N::Color", ["red", "green"]))
    assert type(color) is korvid.TypeEnumeration
    assert repr(color) == color.representation() == "N::Color"
    assert color.description() == "{.red, .green}:N::Color"
    assert [repr(c) for c in color.cases()] == [".red", ".green"]
    assert color.cases()[0] != color.cases()[0]
    assert color.query("red").name() == "red"
    assert color.query("blue") is None and color.query("Red") is None
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:33:the case blue is not defined for enum N::Color \[\].$"):
        color.check("blue")
    assert color.check("green").name() == "green"
    assert korvid.TypeEnumeration.cast(color) == color
    assert color.type_code() == "enum" and color.type_name().name() == "Color"


def test_keys_and_maps_of_declared_types():
    dog = t.type(DOG)
    key = korvid.TypeKey(dog)
    assert repr(key) == "key<N::Dog>" and key.is_concept() and key.element_type() == dog
    assert korvid.TypeKey(t.type(("club", "N::Pets", [DOG]))).is_club()
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:1:expected key<N::Dog>, got N::Dog \[make\].$"):
        korvid.TypeMap(dog, T.STRING)
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:1:expected key<N::Dog>, got N::Dog \[make\].$"):
        korvid.TypeMap(T.STRING, dog)
    assert korvid.TypeMap(key, T.STRING).key_type() == key


def test_type_names_order_and_hash():
    dog = t.type(DOG).type_name()
    names = [t.type(("concept", "N::" + n)).type_name() for n in ("Zebra", "apple", "Doge")]
    assert names[0] < names[1]  # byte order: Z before a
    assert dog < names[2]  # Dog before Doge
    assert T.INT64.type_name() < dog  # the global name space orders first
    assert hash(t.type(DOG).type_name()) == hash(dog) and {dog, t.type(DOG).type_name()} == {dog}
    assert dog != "N::Dog"
    with pytest.raises(TypeError):
        dog < "N::Dog"
