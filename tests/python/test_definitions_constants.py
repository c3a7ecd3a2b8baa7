"""inject and discard: one named constant per concept and club (type and key
type), enumeration, structure and structure field, stored into a dict or as
attributes, and taken away again. (Attachments: tests/python/runtime.)"""
import sys
import types

import pytest

import korvid

T = korvid.Type
V = korvid.ValueUUId
DEMO = korvid.NameSpace(V("11111111-2222-3333-4444-555555555555"), "Demo")
GEO = korvid.NameSpace(V("22222222-2222-3333-4444-555555555555"), "Geo")


def registry():
    d = korvid.Definitions()
    user = d.create_concept(DEMO, "User")
    d.create_concept(DEMO, "IOBuffer", parent=user)
    d.create_club(DEMO, "Vec3")
    color = korvid.TypeEnumerationDescriptor("Color")
    color.add_case("red")
    d.create_enumeration(DEMO, color)
    point = korvid.TypeStructureDescriptor("Point")
    point.add_field("userId", T.INT64)
    point.add_field("IDs", korvid.TypeVector(T.UUID))
    d.create_structure(GEO, point)
    return d.const()


EXPECTED = ["DEMO_T_USER", "DEMO_K_USER", "DEMO_T_IO_BUFFER", "DEMO_K_IO_BUFFER", "DEMO_T_VEC_3", "DEMO_K_VEC_3",
            "DEMO_E_COLOR", "GEO_S_POINT", "GEO_P_POINT_USER_ID", "GEO_P_POINT_IDS"]


def test_names_values_and_walk_order():
    view = registry()
    target = {}
    assert view.inject(target) is None
    assert list(target) == EXPECTED
    user, buffer = view.concepts()
    assert target["DEMO_T_USER"] == user and isinstance(target["DEMO_T_USER"], korvid.TypeConcept)
    key = target["DEMO_K_IO_BUFFER"]
    assert isinstance(key, korvid.TypeKey) and key.element_type() == buffer
    assert isinstance(target["DEMO_K_VEC_3"], korvid.TypeKey) and target["DEMO_K_VEC_3"].is_club()
    assert target["DEMO_E_COLOR"] == view.enumerations()[0]
    assert target["GEO_S_POINT"] == view.structures()[0]
    path = target["GEO_P_POINT_USER_ID"]
    assert isinstance(path, korvid.PathConst) and repr(path) == ".userId"
    # The target holds the only reference to each value.
    held = sys.getrefcount(target["DEMO_E_COLOR"])
    assert held == 2
    assert view.discard(target) is None and target == {}
    assert view.discard(target) is None


def test_other_entries_are_left_alone_and_namesakes_replaced():
    view = registry()
    target = {"DEMO_T_USER": "mine", "OTHER": 1}
    view.inject(target)
    assert isinstance(target["DEMO_T_USER"], korvid.TypeConcept) and target["OTHER"] == 1
    target["GEO_S_POINT"] = "replaced by the user"
    view.discard(target)
    assert target == {"OTHER": 1}


def test_the_later_namesake_stays():
    d = korvid.Definitions()
    # Two name spaces whose names differ in letter case only.
    first = d.create_concept(DEMO, "User")
    second = d.create_concept(korvid.NameSpace(V("33333333-2222-3333-4444-555555555555"), "DEMO"), "User")
    target = {}
    d.const().inject(target)
    assert list(target) == ["DEMO_T_USER", "DEMO_K_USER"]
    concepts = d.const().concepts()
    assert target["DEMO_T_USER"] == concepts[-1] and concepts in ([first, second], [second, first])


class Holder:
    pass


class LoudDict(dict):
    def __setitem__(self, key, value):
        raise AssertionError("the dict's own store is used")

    def __delitem__(self, key):
        raise AssertionError("the dict's own deletion is used")


def test_targets():
    view = registry()
    holder = Holder()
    view.inject(holder)
    assert isinstance(holder.GEO_S_POINT, korvid.TypeStructure)
    view.discard(holder)
    assert not hasattr(holder, "GEO_S_POINT") and vars(holder) == {}

    module = types.ModuleType("scratch")
    view.inject(namespace=module)
    assert isinstance(module.DEMO_E_COLOR, korvid.TypeEnumeration)
    view.discard(namespace=module)
    assert not hasattr(module, "DEMO_E_COLOR")

    loud = LoudDict()
    view.inject(loud)
    assert list(loud) == EXPECTED
    view.discard(loud)
    assert len(loud) == 0


def test_main_module_is_the_default():
    view = registry()
    main = sys.modules["__main__"]
    view.inject()
    try:
        assert isinstance(main.DEMO_T_USER, korvid.TypeConcept)
    finally:
        view.discard()
    assert not hasattr(main, "DEMO_T_USER")


def test_discard_looks_at_the_registry_as_it_is_now():
    d = korvid.Definitions()
    d.create_concept(DEMO, "User")
    target = {"DEMO_T_LATE": "mine"}
    d.const().inject(target)
    d.create_concept(DEMO, "Late")
    d.const().discard(target)
    assert target == {}


def test_refusing_targets():
    view = registry()
    # None and a plain object refuse attributes: the first refusal raises.
    for target in (None, object(), types.MappingProxyType({})):
        with pytest.raises(AttributeError):
            view.inject(target)
        assert view.discard(target) is None

    class Partial:
        stored = []

        def __setattr__(self, name, value):
            if name == "DEMO_T_IO_BUFFER":
                raise ValueError("refused")
            Partial.stored.append(name)

        def __delattr__(self, name):
            raise KeyError(name)

    with pytest.raises(ValueError, match="refused"):
        view.inject(Partial())
    assert Partial.stored == ["DEMO_T_USER", "DEMO_K_USER"]
    assert view.discard(Partial()) is None


def test_empty_registry_changes_nothing():
    view = korvid.Definitions().const()
    target = {"A": 1}
    assert view.inject(target) is None and view.discard(target) is None and target == {"A": 1}


def test_arguments():
    view = registry()
    with pytest.raises(TypeError):
        view.inject({}, {})
    with pytest.raises(TypeError):
        view.discard(target={})
