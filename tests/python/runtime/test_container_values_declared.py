"""The container values over declared types, which only the fixture module
makes so far: structure values and keys; and xarrays read from plain data,
whose layouts must be ones the xarray can work on."""
import gc
import sys

import pytest

import korvid
import korvid_testing as t

T = korvid.Type
ERROR = korvid.KorvidError
POINT = ("struct", "Cv::Point", [("x", T.DOUBLE), ("n", T.INT64), ("v", ("vector", T.INT32))])
ANIMAL = ("concept", "Cv::Animal")
DOG = ("concept", "Cv::Dog", ANIMAL)
CAT = ("concept", "Cv::Cat")
UUID = "3f2a1c4e-0000-4000-8000-000000000001"


def point(initial=None):
    return korvid.ValueStructure(t.type(POINT), initial)


def test_structure_construction():
    p = point()
    assert p.x == 0.0 and p.n == 0 and p.v == [] and p.type_code() == "struct" and p.type_structure() == t.type(POINT)
    assert point({"x": 2}).x == 2.0 and point({"x": 2}).n == 0
    with pytest.raises(ERROR, match="expected field 'q' for structure 'Cv::Point'"):
        point({"q": 1})
    copy = korvid.ValueStructure(t.type(POINT), p)
    copy.v.append(1)
    assert p.v == []
    other = ("struct", "Cv::Other", [("x", T.DOUBLE)])
    with pytest.raises(TypeError, match="expect type Cv::Point for initial_value, got Cv::Other"):
        korvid.ValueStructure(t.type(POINT), korvid.ValueStructure(t.type(other)))


def test_structure_fields():
    p = point({"x": 1.5})
    assert type(p.v) is korvid.ValueVector and p.at("n") == 0 and type(p.at("n", encoded=False)) is korvid.ValueInt64
    p.v.append(1)
    p.at("v").append(2)
    assert p.v == [1, 2]
    shared = korvid.ValueVector(korvid.TypeVector(T.INT32), [])
    p.v = shared
    shared.append(3)
    assert p.v == [3]
    p.n = 4
    p.set("x", 2)
    assert p.x == 2.0 and p.n == 4 and p == {"x": 2.0, "n": 4, "v": [3]}


@pytest.mark.parametrize("call, exception, text", [
    (lambda p: setattr(p, "x", "a"), ERROR, "while decoding 'checkValue.double'."),
    (lambda p: setattr(p, "q", 1), AttributeError, None),
    (lambda p: getattr(p, "q"), AttributeError, None),
    (lambda p: getattr(p, "x\0y"), AttributeError, None),
    (lambda p: setattr(p, "x\0y", 1.0), AttributeError, None),
    (lambda p: delattr(p, "x"), TypeError, "the field 'x' cannot be deleted"),
    (lambda p: setattr(p, "copy", 1), AttributeError, None),
    (lambda p: getattr(p, "\udc80"), ERROR, "the attribute name has no UTF-8 form"),
    (lambda p: p.set("q", 1), IndexError, "field 'q' is not defined in structure 'Cv::Point'."),
    (lambda p: p.at("q"), ERROR, "Korvid.TypeStructure:TypeErrors:41:the field q is not defined in struct Cv::Point."),
    (lambda p: p.set("x", "a"), ERROR, "while decoding 'checkValue.double'."),
    (lambda p: p.__getattribute__(5), TypeError, None),
])
def test_structure_errors_change_nothing(call, exception, text):
    p = point({"x": 1.0})
    with pytest.raises(exception) as raised:
        call(p)
    if text is not None:
        assert raised.value.args[0].endswith(text)
    assert p == {"x": 1.0}


def test_structure_dir_and_methods():
    p = point()
    assert p.__dir__() == sorted(["type", "representation", "description", "hash", "type_structure", "cast", "copy",
                                  "set", "at", "x", "n", "v"])
    assert {"x", "n", "v"} <= set(dir(p))
    copy = p.copy()
    copy.v.append(1)
    assert p.v == [] and korvid.ValueStructure.cast(p) == p


def test_keys():
    dog, animal = t.type(DOG), t.type(ANIMAL)
    k = korvid.ValueKey.create(dog)
    assert k != korvid.ValueKey.create(dog) and k.type_concept() == dog and k.type_key() == korvid.TypeKey(dog)
    a, b = korvid.ValueKey.create(dog, UUID), korvid.ValueKey.create(dog, korvid.ValueUUId(UUID))
    assert a == b and hash(a) == hash(b) and repr(a) == UUID and a.instance_id() == korvid.ValueUUId(UUID)
    assert a.detail_type_representation() == "key<Cv::Dog>"
    assert a.description() == a.detail_representation() == UUID + ":key<Cv::Dog>"
    assert a.has_parent_key() and a.is_member(dog) and a.is_member(animal) and not a.is_member(t.type(CAT))
    parent = a.to_parent_key()
    assert parent == a and parent.detail_type_representation() == "key<Cv::Animal>(Cv::Dog)"
    assert [key.type_key() for key in korvid.ValueKey.keys(a)] == [korvid.TypeKey(animal), korvid.TypeKey(dog)]
    assert a.to_member_key(animal) == a and parent.to_concept_key().detail_type_representation() == "key<Cv::Dog>"
    anyone = a.to_any_concept_key()
    assert anyone == a and not anyone.has_parent_key() and korvid.ValueKey.keys(anyone) == [anyone]
    assert anyone.detail_type_representation() == "key<any_concept>(Cv::Dog)"
    pets = t.type(("club", "Cv::Pets", [ANIMAL]))
    assert a.to_club_key(pets).to_concept_key() == a and a.to_key(korvid.TypeKey(pets)) == a
    assert a != UUID and not (a == UUID)
    with pytest.raises(TypeError):
        a < UUID
    with pytest.raises(TypeError):
        korvid.ValueKey()


@pytest.mark.parametrize("call, text", [
    (lambda a: a.to_any_concept_key().to_parent_key(), ":TypeErrors:10:the concept Cv::Dog has no parent."),
    (lambda a: korvid.ValueKey.create(t.type(ANIMAL)).to_member_key(t.type(DOG)),
     ":TypeErrors:11:the concept Cv::Animal is not a descendant of Cv::Dog."),
    (lambda a: a.to_club_key(t.type(("club", "Cv::Cats", [CAT]))),
     ":TypeErrors:20:the concept Cv::Dog is neither a member of club Cv::Cats nor a descendant of a member."),
    (lambda a: korvid.ValueKey.create(t.type(DOG), "nope"), "The literal nope is a malformed UUId."),
    (lambda a: korvid.ValueKey.create(t.type(DOG), 5),
     "expected type 'str', got 'int' while decoding 'checkValue.uuid'."),
])
def test_key_refusals(call, text):
    with pytest.raises(ERROR) as raised:
        call(korvid.ValueKey.create(t.type(DOG), UUID))
    assert raised.value.args[0].endswith(text)


P1 = "3f2a1c4e-0000-4000-8000-00000000000a"
P2 = "3f2a1c4e-0000-4000-8000-00000000000b"
NIL = "00000000-0000-0000-0000-000000000000"


@pytest.mark.parametrize("layout, fault", [
    (([], [], {}), None),
    (([P1, NIL], [P1], {P1: 1}), None),
    (([P1, NIL], [], {P1: 1}), None),
    (([P1], [], {P1: 1}), None),  # no end position: appending then fails cleanly
    (([P1, P1, NIL], [], {}), "the position {%s} is listed twice" % P1),
    (([NIL, NIL], [], {}), "the position {%s} is listed twice" % NIL),
    (([NIL, P1], [], {}), "the position {%s} follows the end position" % P1),
    (([P1, NIL], [P2], {}), "the disabled position {%s} is not listed" % P2),
    (([P1, NIL], [], {P2: 1}), "the value at {%s} has no listed position" % P2),
])
def test_loads_refuses_unsafe_xarray_layouts(layout, fault):
    if fault is None:
        positions, disabled, values = t.loads(layout, ("xarray", T.INT32), dump=True)
        assert positions == layout[0] and disabled == layout[1] and values == layout[2]
        return
    for load in (lambda: t.loads(layout, ("xarray", T.INT32)),
                 lambda: korvid.Value.loads(layout, korvid.TypeXArray(T.INT32), t.definitions())):
        with pytest.raises(ERROR) as raised:
            load()
        assert raised.value.args[0].endswith(":P_Korvid:P_KorvidDecoderErrors:12:" + fault + " while decoding 'xarray'.")


def counts(*objects):
    gc.collect()
    return [sys.getrefcount(o) for o in objects]


def test_reference_counts_stay_balanced():
    # A reference missing or left over once per call would move a count by
    # the number of rounds; the singletons are immortal from 3.12 on.
    m = korvid.ValueMap(korvid.TypeMap(T.STRING, T.INT64), {"a": 1})
    s = korvid.ValueSet(korvid.TypeSet(T.INT64), [1])
    v = korvid.ValueVector(korvid.TypeVector(T.INT64), [1])
    o = korvid.ValueOptional(korvid.TypeOptional(T.INT64))
    a = korvid.ValueAny()
    x = korvid.ValueXArray(korvid.TypeXArray(T.INT64), [1])
    p = point()
    watched = (None, True, False, NotImplemented, m, s, v, o, a, x, p)

    def rounds():
        for _ in range(5000):
            m.set("b", 2), m.get("z"), m.contains("a"), m.discard("z"), list(m.items()), m | {}, m.__ror__({})
            m.__ior__({})
            s.add(1), s.index(5), s.isdisjoint([2]), s | [1], s.__ror__([1]), list(s)
            s.__ior__([1])
            v.append(1), v.contains(1), v.pop(), v.clear(), v.append(1), list(v)
            v.__iadd__([])
            o.is_nil(), o.clear(), bool(o), o == None, a.wrap(None), a.unwrap(), a == object(), a.clear()  # noqa: E711
            x[5], x.position(9), x.at(x.position(0)), x.set(x.position(0), 2), list(x), 1 in x, x.at(x.END)
            p.n = 1
            p.x, p.set("n", 2), p.__dir__()

    rounds()
    before = counts(*watched)
    rounds()
    after = counts(*watched)
    assert all(abs(b - a) < 1000 for a, b in zip(before, after)), (before, after)
