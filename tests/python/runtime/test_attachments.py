"""korvid.Attachment, its getting and mutating views and the local
attachment functions, over a document store of korvid_testing that keeps
whole documents and writes down every finer mutation it is handed."""
import sys

import pytest

import korvid
import korvid_testing as t

T = korvid.Type
P = korvid.Path
PERSON = ("concept", "att::Person")
PUPIL = ("concept", "att::Pupil", PERSON)
KIND = ("enum", "att::Kind", ["a", "b"])
CARD = ("struct", "att::Card", [("n", T.INT64), ("tags", ("set", T.INT64)), ("scores", ("map", T.STRING, T.INT64)),
                                ("items", ("xarray", T.INT64)), ("anything", T.ANY), ("kind", KIND)])
I1 = "11111111-1111-1111-1111-111111111111"
I2 = "22222222-2222-2222-2222-222222222222"

STORE = t.documents(t.definitions())
CARDS = STORE.attachment(t.attachment("att::cards", PERSON, CARD))
NAMES = STORE.attachment(t.attachment("att::names", PERSON, T.STRING))
LISTS = STORE.attachment(t.attachment("att::lists", PERSON, ("vector", T.INT32)))
GROUPS = STORE.attachment(t.attachment("att::groups", T.ANY_CONCEPT, T.STRING))


def uuid(text):
    return korvid.ValueUUId.try_parse(text)


def error_of(raised):
    error = korvid.Error.parse(str(raised.value))
    return error.domain(), error.code(), error.message()


def fresh():
    return t.documents(t.definitions())


# --- attachments -----------------------------------------------------------------------

def test_attachment_types_and_texts():
    assert CARDS.type_name().name() == "cards"
    assert isinstance(CARDS.key_type(), korvid.TypeConcept) and isinstance(CARDS.document_type(), korvid.TypeStructure)
    assert isinstance(CARDS.keys_type(), korvid.TypeSet) and isinstance(CARDS.type_key(), korvid.TypeKey)
    assert isinstance(CARDS.optional_document_type(), korvid.TypeOptional)
    assert CARDS.runtime_id() == uuid(t.attachment("att::cards", PERSON, CARD).encoded())
    assert CARDS.documentation() == ""
    assert repr(CARDS) == CARDS.representation() and "cards" in CARDS.representation()
    assert CARDS.identifier().endswith(".cards") and CARDS.key_type_name().name() == "Person"
    assert "cards" in CARDS.description()
    with pytest.raises(TypeError):
        CARDS.representation(None)
    with pytest.raises(TypeError):
        CARDS.description(namespace="att")


@pytest.mark.skipif(not hasattr(korvid, "NameSpace"), reason="korvid.NameSpace is not built yet")
def test_texts_within_a_name_space():
    space = CARDS.type_name().name_space()
    assert space.name() == "att"
    assert CARDS.representation() == "attachment<Person, Card> att::cards"
    assert CARDS.representation(namespace=space) == "attachment<Person, Card> cards"
    assert CARDS.description(namespace=korvid.NameSpace.GLOBAL) != CARDS.description(namespace=space)
    with pytest.raises(TypeError):
        CARDS.representation(space)


def test_create_key():
    one, two = CARDS.create_key(), CARDS.create_key()
    assert isinstance(one, korvid.ValueKey) and one.instance_id() != two.instance_id()
    assert CARDS.create_key(uuid(I1)) == CARDS.create_key(instance_id=uuid(I1))
    with pytest.raises(TypeError):
        CARDS.create_key(None)
    with pytest.raises(korvid.KorvidError) as raised:
        GROUPS.create_key()
    assert "is not a concept" in str(raised.value) and "createKey" in str(raised.value)


def test_create_document_and_structure():
    document = CARDS.create_document()
    assert isinstance(document, korvid.ValueStructure)
    for made in (CARDS.create_structure(), CARDS.create_structure(None)):
        assert isinstance(made, korvid.ValueStructure) and made == document
    filled = CARDS.create_structure({"n": 5})
    assert filled.at("n") == 5
    assert CARDS.create_structure(initial_value=filled) == filled
    with pytest.raises(korvid.KorvidError) as raised:
        CARDS.create_structure({"n": "five"})
    assert "checkValue" in str(raised.value) and "int64" in str(raised.value) and "str" in str(raised.value)
    for given in ((), ({"n": 1},)):
        with pytest.raises(TypeError) as raised:
            LISTS.create_structure(*given)
        assert str(raised.value) == "the attachment's document type must be a structure, not vector<int32>"
    assert isinstance(LISTS.create_document(), korvid.ValueVector)


# --- reading --------------------------------------------------------------------------------

def test_set_get_keys_has_enumerate():
    store = fresh()
    key1, key2 = NAMES.create_key(uuid(I1)), NAMES.create_key(uuid(I2))
    assert isinstance(store.get(NAMES, key1), korvid.ValueOptional) and store.get(NAMES, key1).is_nil()
    assert store.enumerate(NAMES) == [] and not store.has(NAMES, key=key1)
    store.set(NAMES, key1, "one")
    store.set(attachment=NAMES, key=key2, value=korvid.ValueString("two"))
    keys = store.keys(NAMES)
    assert isinstance(keys, korvid.ValueSet) and len(keys) == 2
    assert store.has(NAMES, key1) and store.get(NAMES, key1).unwrap() == "one"
    plain = store.enumerate(NAMES)
    assert [document for _, document in plain] == ["one", "two"]
    assert all(isinstance(key, korvid.ValueKey) for key, _ in plain)
    wrapped = store.enumerate(NAMES, encoded=False)
    assert all(isinstance(document, korvid.ValueString) for _, document in wrapped)
    with pytest.raises(TypeError):
        store.enumerate(NAMES, False)
    with pytest.raises(korvid.KorvidError):
        store.set(NAMES, key1, 5)
    assert store.get(NAMES, key1).unwrap() == "one"


@pytest.mark.parametrize("call", [
    lambda s: s.get(NAMES, I1), lambda s: s.has("names", NAMES.create_key()), lambda s: s.keys(None),
    lambda s: s.attachment(I1), lambda s: s.set(NAMES, NAMES.create_key()),
])
def test_argument_classes_are_checked(call):
    with pytest.raises(TypeError):
        call(fresh())


def test_views_share_the_store():
    store = fresh()
    getting = store.attachment_getting()
    assert isinstance(getting, korvid.AttachmentGetting) and not isinstance(getting, korvid.AttachmentMutating)
    store.set(NAMES, NAMES.create_key(uuid(I1)), "shared")
    assert getting.get(NAMES, NAMES.create_key(uuid(I1))).unwrap() == "shared"
    assert getting.attachment(NAMES.runtime_id()).identifier() == NAMES.identifier()
    assert getting.definitions() is not getting.definitions()
    with pytest.raises(korvid.KorvidError):
        getting.attachment(uuid(I2))
    for cls in (korvid.AttachmentGetting, korvid.AttachmentMutating):
        with pytest.raises(TypeError):
            cls()


def test_diff_keys():
    current, other = fresh(), fresh()
    k1, k2, k3 = (NAMES.create_key(uuid(text)) for text in (I1, I2, "33333333-3333-3333-3333-333333333333"))
    current.set(NAMES, k1, "same")
    current.set(NAMES, k2, "before")
    other.set(NAMES, k1, "same")
    other.set(NAMES, k2, "after")
    other.set(NAMES, k3, "new")
    for diff in (korvid.AttachmentGetting.diff_keys, current.diff_keys, current.attachment_getting().diff_keys):
        added, removed, different, same = diff(current, other.attachment_getting(), NAMES)
        assert all(isinstance(s, korvid.ValueSet) for s in (added, removed, different, same))
        assert (list(added), list(removed), list(different), list(same)) == ([k3], [], [k2], [k1])
    added, removed, different, same = korvid.AttachmentGetting.diff_keys(
        current_attachment_getting=current, other_attachment_getting=current, attachment=NAMES)
    assert (len(added), len(removed), len(different), list(same)) == (0, 0, 0, [k1, k2])
    with pytest.raises(TypeError):
        korvid.AttachmentGetting.diff_keys(current, 5, NAMES)


# --- mutations --------------------------------------------------------------------------------

def at(*fields):
    path = P.from_field(fields[0])
    for field in fields[1:]:
        path = path.field(field)
    return path.const()


KEY = CARDS.create_key(uuid(I1))


@pytest.mark.parametrize("call, line", [
    (lambda s: s.update(CARDS, KEY, at("n"), 5), "update(.n, int64 5)"),
    (lambda s: s.union_in_set(CARDS, KEY, at("tags"), {1, 2}), "unionInSet(.tags, set<int64> {1, 2})"),
    (lambda s: s.subtract_in_set(CARDS, KEY, at("tags"), [2]), "subtractInSet(.tags, set<int64> {2})"),
    (lambda s: s.union_in_map(CARDS, KEY, at("scores"), {"a": 1}), "unionInMap(.scores, map<string, int64> {'a': 1})"),
    (lambda s: s.update_in_map(CARDS, KEY, at("scores"), {"b": 2}),
     "updateInMap(.scores, map<string, int64> {'b': 2})"),
    (lambda s: s.subtract_in_map(CARDS, KEY, at("scores"), ["a"]), "subtractInMap(.scores, set<string> {'a'})"),
    (lambda s: s.insert_in_xarray(CARDS, KEY, at("items"), uuid(I1), uuid(I2), 7),
     f"insertInXArray(.items, {I1}, {I2}, int64 7)"),
    (lambda s: s.update_in_xarray(CARDS, KEY, at("items"), position=uuid(I2), value=8),
     f"updateInXArray(.items, {I2}, int64 8)"),
    (lambda s: s.remove_in_xarray(CARDS, KEY, at("items"), uuid(I2)), f"removeInXArray(.items, {I2})"),
    (lambda s: s.update(CARDS, KEY, at("anything"), 3), "update(.anything, any Any(3))"),
    (lambda s: s.update(CARDS, KEY, at("kind"), "b"), "update(.kind, att::Kind .b)"),
    (lambda s: s.diff(CARDS, KEY, {"n": 1}), None),
    (lambda s: s.diff(CARDS, KEY, {"n": 1}, recursive=True), None),
])
def test_path_operations_convert_against_the_reached_type(call, line):
    store = fresh()
    assert call(store) is None
    recorded = t.recorded(store)
    assert len(recorded) == 1
    if line is not None:
        assert recorded[0] == line
    else:
        assert recorded[0].startswith("diff(att::Card") and recorded[0].endswith(
            ", recursive)" if "recursive" in recorded[0] else ")")


def test_untyped_places_take_korvid_values_only():
    store = fresh()
    inside = P.from_field("anything").index(0).const()
    with pytest.raises(RuntimeError) as raised:
        store.update(CARDS, KEY, inside, 5)
    assert str(raised.value) == "type must be a Korvid value, not int"
    store.update(CARDS, KEY, inside, korvid.ValueInt32(5))
    assert t.recorded(store) == ["update(.anything[0], int32 5)"]


@pytest.mark.parametrize("call, context", [
    (lambda s: s.union_in_set(CARDS, KEY, at("scores"), {1}), "cast"),
    (lambda s: s.union_in_map(CARDS, KEY, at("tags"), {"a": 1}), "cast"),
    (lambda s: s.insert_in_xarray(CARDS, KEY, at("n"), uuid(I1), uuid(I2), 1), "cast"),
    (lambda s: s.update(CARDS, KEY, at("missing"), 1), "the field missing is not defined"),
    (lambda s: s.update(CARDS, KEY, at("n"), "five"), "checkValue"),
    (lambda s: s.subtract_in_map(CARDS, KEY, at("scores"), [1]), "checkValue"),
])
def test_refused_values_record_nothing(call, context):
    store = fresh()
    with pytest.raises(korvid.KorvidError) as raised:
        call(store)
    assert context in str(raised.value)
    assert t.recorded(store) == []


def test_path_arguments_must_be_const():
    store = fresh()
    with pytest.raises(TypeError):
        store.update(CARDS, KEY, P.from_field("n"), 5)
    with pytest.raises(TypeError):
        store.diff(CARDS, KEY, {"n": 1}, True)


# --- attachment functions ---------------------------------------------------------------------

POOL = t.attachment_function_pool(NAMES)


def test_pool_lookups():
    assert (POOL.name(), POOL.documentation()) == ("tools", "Tools on names.")
    assert isinstance(POOL.uuid(), korvid.ValueUUId)
    count, put = POOL.check("count_keys"), POOL.query(func_name="put")
    assert isinstance(count, korvid.AttachmentGettingFunction) and isinstance(put, korvid.AttachmentMutatingFunction)
    assert POOL.query("absent") is None
    with pytest.raises(korvid.KorvidError) as raised:
        POOL.check("absent")
    assert error_of(raised)[1:] == (1, "unregistered function absent.")
    for call, error in [(lambda: POOL.query(1), TypeError), (lambda: POOL.query("a\0"), ValueError)]:
        with pytest.raises(error):
            call()


def test_functions_container():
    funcs = POOL.funcs
    assert funcs is not POOL.funcs and len(funcs) == 2 and dir(funcs) == ["count_keys", "put"]
    assert isinstance(funcs.count_keys, korvid.AttachmentGettingFunction) and isinstance(funcs["put"],
                                                                                         korvid.AttachmentMutatingFunction)
    with pytest.raises(AttributeError):
        funcs.absent
    with pytest.raises(TypeError) as raised:
        funcs[1]
    assert str(raised.value) == "key must be str, not int"
    with pytest.raises(ValueError) as raised:
        funcs["absent"]
    assert str(raised.value) == "'absent' is not a registered function"


def test_function_texts():
    count, put = POOL.funcs.count_keys, POOL.funcs.put
    assert repr(count) == ("count_keys(attachment_getting: AttachmentGetting, limit: int64) -> int64\n"
                           "Counts the keys, up to limit.")
    assert repr(put) == "put(attachment_mutating: AttachmentMutating, instance: uuid, text: string) -> void"
    assert count.documentation() == "Counts the keys, up to limit." and put.documentation() == ""
    assert repr(count.prototype()) == "count_keys(limit: int64) -> int64"


def test_calls():
    store = fresh()
    count, put = POOL.funcs.count_keys, POOL.funcs.put
    assert put(store, uuid(I1), "one") is None
    put(store, uuid(I2), "two")
    assert count(store, 10) == 2 and count(store.attachment_getting(), 1) == 1
    assert count(store, 10, ignored=True) == 2
    with pytest.raises(TypeError) as raised:
        count(store)
    assert str(raised.value) == ("count_keys(attachment_getting: AttachmentGetting, limit: int64) -> int64: "
                                 "takes 2 argument(s) but 1 were given")
    with pytest.raises(TypeError) as raised:
        count(store, limit=3)
    assert str(raised.value).endswith(": takes 2 argument(s) but 1 were given")
    with pytest.raises(TypeError) as raised:
        count(5, 1)
    assert str(raised.value).endswith(": arg one must be AttachmentMutating or AttachmentGetting")
    with pytest.raises(TypeError) as raised:
        put(store.attachment_getting(), uuid(I1), "x")
    assert str(raised.value).endswith(": arg one must be attachmentMutating")
    with pytest.raises(korvid.KorvidError) as raised:
        count(store, "many")
    assert "call.count_keys.argument.limit" in str(raised.value)
    with pytest.raises(TypeError):
        korvid.AttachmentGettingFunction()


def test_reference_counts_stay_steady():
    store = fresh()
    key = NAMES.create_key(uuid(I1))
    store.set(NAMES, key, "x")
    before = sys.getrefcount(store), sys.getrefcount(key), sys.getrefcount(NAMES)
    for _ in range(50):
        store.get(NAMES, key)
        store.enumerate(NAMES)
        store.keys(NAMES)
        with pytest.raises(korvid.KorvidError):
            store.set(NAMES, key, 1)
        POOL.funcs.count_keys(store, 3)
    assert (sys.getrefcount(store), sys.getrefcount(key), sys.getrefcount(NAMES)) == before
