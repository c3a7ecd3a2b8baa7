"""korvid.NameSpace: construction checks, accessors, the global constant, and
a comparison and hash that look at the uuid alone."""
import pytest

import korvid

U1 = "11111111-2222-3333-4444-555555555555"
U2 = "22222222-2222-3333-4444-555555555555"
NIL = "00000000-0000-0000-0000-000000000000"


def uuid(text):
    return korvid.ValueUUId(text)


def test_class_and_members():
    cls = korvid.NameSpace
    assert cls.__text_signature__ == "(uuid, name)"
    assert [m for m in vars(cls) if not m.startswith("__") and m != "GLOBAL"] == ["uuid", "name"]
    assert cls.uuid.__text_signature__ == "($self)" and cls.name.__text_signature__ == "($self)"
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Derived", (cls,), {})


def test_accessors_and_repr():
    ns = korvid.NameSpace(uuid(U1), "geo")
    assert ns.name() == "geo" and repr(ns) == "geo::"
    assert ns.uuid() == uuid(U1) and isinstance(ns.uuid(), korvid.ValueUUId)
    assert korvid.NameSpace(uuid=uuid(U1), name="g").name() == "g"


@pytest.mark.parametrize("name", ["", "1geo", "geo-x", "g\u00e9o", "geo ", "_geo"])
def test_refused_names(name):
    with pytest.raises(RuntimeError) as raised:
        korvid.NameSpace(uuid(U1), name)
    assert str(raised.value) == "the identifier '%s' is not a valid for a namespace." % name


@pytest.mark.parametrize("name", ["g", "geo_2", "Geo", "G_"])
def test_accepted_names(name):
    assert korvid.NameSpace(uuid(U1), name).name() == name


def test_uuid_checked_after_name():
    with pytest.raises(RuntimeError, match=r"^the uuid of the namespace is invalid\.$"):
        korvid.NameSpace(uuid(NIL), "geo")
    with pytest.raises(RuntimeError, match="the identifier '1x' is not a valid"):
        korvid.NameSpace(uuid(NIL), "1x")


@pytest.mark.parametrize("args", [(), (uuid(U1),), (U1, "geo"), (uuid(U1), 3), (uuid(U1), None), (None, "geo")])
def test_argument_types(args):
    with pytest.raises(TypeError):
        korvid.NameSpace(*args)


def test_hostile_names():
    with pytest.raises(ValueError):
        korvid.NameSpace(uuid(U1), "ge\0o")
    with pytest.raises(UnicodeEncodeError):
        korvid.NameSpace(uuid(U1), "ge\udc80o")


def test_global_constant():
    g = korvid.NameSpace.GLOBAL
    assert isinstance(g, korvid.NameSpace)
    assert g.name() == "" and repr(g) == "::" and hash(g) == 0
    assert g.uuid() == uuid(NIL)


def test_identity_is_the_uuid():
    a, b = korvid.NameSpace(uuid(U1), "a"), korvid.NameSpace(uuid(U1), "b")
    c = korvid.NameSpace(uuid(U2), "a")
    assert a == b and not a != b and hash(a) == hash(b)
    assert not a < b and not b < a and a <= b and a >= b
    assert a < c and c > a and a <= c and c >= a and a != c
    assert sorted([c, a]) == [a, c] and len({a, b, c}) == 2
    assert (a == "a::") is False and a != "a::"
    with pytest.raises(TypeError):
        a < "a::"
