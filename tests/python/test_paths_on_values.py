"""Paths on the module's own value classes, on both interpreters: reading,
assigning (the any slots included) and patching deduced and created
values, value keys and positions, and the ids a path carries."""
import pytest

import korvid

T = korvid.Type
P = korvid.Path
UUID = "123e4567-e89b-12d3-a456-426614174000"
DIGEST = "0123456789abcdef0123456789abcdef01234567"


def test_at_set_patch_on_deduced_values():
    document = korvid.Value.deduce({"a": [1, 2], "b": [3]})
    assert P.from_key("a").index(1).const().at(document) == 2
    assert isinstance(P.from_key("a").const().at(document, encoded=False), korvid.ValueVector)
    P.from_key("a").index(1).const().set(document, 5)
    P.from_key("b").const().set(document, [4, 4])
    assert repr(document) == "{'a': [1, 5], 'b': [4, 4]}"
    # Members of different kinds deduce to any: the path unwraps them.
    mixed = korvid.Value.deduce({"a": [1], "b": "text"})
    assert P.from_key("a").unwrap().index(0).const().at(mixed) == 1
    members = korvid.Value.deduce({3, 1, 2})
    P.from_element(0).const().patch(members, 10)
    assert repr(members) == "{2, 3, 10}"
    with pytest.raises(KeyError):
        P.from_key("z").const().at(document)
    with pytest.raises(IndexError):
        P.from_key("a").index(5).const().at(document)


def test_any_slots():
    table = korvid.Value.create(korvid.TypeMap(T.STRING, T.ANY))
    P.from_key("q").const().set(table, "zz")  # the value slot takes the any itself
    assert repr(table) == "{'q': Any('zz')}"
    assert isinstance(P.from_key("q").const().at(table, encoded=False), korvid.ValueAny)
    P.from_key("q").unwrap().const().set(table, 5)  # an unwrap of the any takes its content
    assert repr(table) == "{'q': Any(5)}"


def test_value_components():
    position = korvid.ValueUUId(UUID)
    p = P.from_position(position).key(korvid.Value.create(T.UINT32, 4))
    assert repr(p) == "[{%s}][4]" % UUID
    assert isinstance(p.const().components()[0].value(encoded=False), korvid.ValueUUId)
    assert isinstance(p.const().last_component_value(encoded=False), korvid.ValueUInt32)
    assert isinstance(P.from_entry("k").index(0).const().entry_key_info().key(), korvid.ValueString)
    keyed = korvid.Value.create(korvid.TypeMap(T.UINT32, T.STRING))
    P.from_key(korvid.Value.create(T.UINT32, 4)).const().set(keyed, "four")
    assert repr(keyed) == "{4: 'four'}"


def test_ids_a_path_carries():
    blob_id = korvid.Value.create(T.BLOB_ID, DIGEST)
    assert {repr(i) for i in korvid.Value.collect_blob_ids(P.from_field("a").key(blob_id))} == {DIGEST}
    assert korvid.Value.collect_blob_ids(P.from_field("a")) == set()
