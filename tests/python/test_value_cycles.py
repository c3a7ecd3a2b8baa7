"""Containers share what is stored into them and an any holds every kind, so
a store that would make a container hold itself is refused: its text, hash
and comparisons would never end. Sharing one value twice stays allowed."""
import pytest

import korvid

T = korvid.Type
ANYS = korvid.TypeVector(T.ANY)


def anys(values=(1,)):
    return korvid.ValueVector(ANYS, list(values))


def xarray():
    return korvid.ValueXArray(korvid.TypeXArray(T.ANY), [1])


# (make the container, store it into itself, read the container back)
CASES = [
    (korvid.ValueAny, lambda a: a.wrap(a), lambda a: a.is_nil()),
    (anys, lambda v: v.append(v), list),
    (anys, lambda v: v.append([v]), list),
    (anys, lambda v: v.insert(0, v), list),
    (anys, lambda v: v.set(0, v), list),
    (anys, lambda v: v.__setitem__(0, v), list),
    (anys, lambda v: v.extend([1, v]), list),
    (anys, lambda v: v.__iadd__([v]), list),
    (lambda: korvid.ValueMap(korvid.TypeMap(T.STRING, T.ANY), {"a": 1}), lambda m: m.set("b", m), dict),
    (lambda: korvid.ValueMap(korvid.TypeMap(T.STRING, T.ANY), {"a": 1}), lambda m: m.__setitem__("b", m), dict),
    (lambda: korvid.ValueMap(korvid.TypeMap(T.STRING, T.ANY), {"a": 1}), lambda m: m.setdefault("b", m), dict),
    (lambda: korvid.ValueMap(korvid.TypeMap(T.STRING, T.ANY), {"a": 1}), lambda m: m.update({"b": m}), dict),
    (lambda: korvid.ValueMap(korvid.TypeMap(T.STRING, T.ANY), {"a": 1}), lambda m: m.__ior__({"b": m}), dict),
    (lambda: korvid.ValueTuple(korvid.TypeTuple([T.ANY])), lambda t: t.set(0, t), repr),
    (lambda: korvid.ValueOptional(korvid.TypeOptional(T.ANY)), lambda o: o.wrap(o), lambda o: o.is_nil()),
    (lambda: korvid.ValueVariant(korvid.TypeVariant([T.INT64, T.ANY])), lambda v: v.wrap(v, T.ANY), repr),
    (xarray, lambda x: x.append(x), list),
    (xarray, lambda x: x.insert(korvid.ValueXArray.END, x), list),
    (xarray, lambda x: x.set(x.position(0), x), list),
    (xarray, lambda x: x.__setitem__(0, x), list),
    (xarray, lambda x: x.extend([x]), list),
    (xarray, lambda x: x.rebuild_from(x, [(x.position(0), x)]), list),
]


@pytest.mark.parametrize("make, store, read", CASES)
def test_a_container_never_holds_itself(make, store, read):
    container = make()
    before = repr(container)
    with pytest.raises(ValueError, match="^a container cannot hold itself$"):
        store(container)
    read(container)
    assert repr(container) == before


def test_the_cycle_is_found_at_any_depth():
    outer = korvid.ValueVector(korvid.TypeVector(ANYS), [[1]])
    inner = outer[0]
    with pytest.raises(ValueError):
        inner.append(outer)  # outer holds inner, which would hold outer
    a, b = korvid.ValueAny(), korvid.ValueAny()
    a.wrap(b)
    with pytest.raises(ValueError):
        b.wrap(a)
    holder = korvid.ValueAny()
    within = anys([holder])
    with pytest.raises(ValueError):
        holder.wrap(within)
    assert repr(outer) == "[[Any(1)]]" and a.unwrap(encoded=False) == b and not b


def test_what_is_no_cycle_is_stored():
    v = anys()
    v.extend(v)
    v += v
    shared = korvid.ValueVector(korvid.TypeVector(T.INT64), [1])
    v.append(shared)
    v.append(shared)
    assert len(v) == 6 and repr(v + [v]).endswith("Any([Any(1), Any(1), Any(1), Any(1), Any([1]), Any([1])])]")
    s = korvid.ValueSet(korvid.TypeSet(T.ANY))
    s.add(s)  # a set stores a copy
    t = korvid.ValueTuple(korvid.TypeTuple([T.ANY]))
    assert repr(t.replace(0, t)) == "(Any((nil)))" and len(s) == 1
    variant = korvid.ValueVariant(korvid.TypeVariant([T.INT64, T.ANY]), 3)
    variant.wrap(variant)  # a variant of its own type gives its held value
    assert variant.unwrap() == 3


def test_paths_assign_no_cycle():
    table = korvid.Value.create(korvid.TypeMap(T.STRING, ANYS))
    table["q"] = [1]
    inner = table["q"]
    for path, value in ((korvid.Path.from_key("q"), [table]), (korvid.Path.from_key("q").index(0), table),
                        (korvid.Path.from_key("q").index(0), inner)):
        with pytest.raises(ValueError, match="^a container cannot hold itself$"):
            path.const().set(table, value)
    assert repr(table) == "{'q': [Any(1)]}"
    slot = korvid.Value.create(korvid.TypeMap(T.STRING, T.ANY), {"a": 5})
    held = slot.at("a", encoded=False)
    korvid.Path.from_key("a").unwrap().const().set(slot, held)  # the any takes its own content back
    assert repr(slot) == "{'a': Any(5)}"
    korvid.Path.from_key("a").unwrap().const().set(slot, 7)
    assert repr(slot) == "{'a': Any(7)}"
