"""Functions and their pools, document trees, key helpers, the fuzzer and
the blob store records, over objects korvid_testing makes (a registry, a
document store, a function pool, blob stores and streams)."""
import os
import sys

import pytest

import korvid
import korvid_testing as t

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from korvid_browser import HOSTILE, assert_inert, load, needs_browser  # noqa: E402

T = korvid.Type
PERSON = ("concept", "util::Person")
PUPIL = ("concept", "util::Pupil", PERSON)
PET = ("concept", "util::Pet")
MOOD = ("enum", "util::Mood", ["calm", "loud"])
MARKS = ("struct", "util::Marks", [("n", T.INT64), ("mood", MOOD), ("tags", ("vector", T.STRING)),
                                   ("notes", ("map", T.STRING, T.STRING)), ("ratio", T.DOUBLE)])
CARD = ("struct", "util::Card", [("name", T.STRING), ("age", T.INT32)])
REGISTRY = t.definitions()
STORE = t.documents(REGISTRY)
NAMES = STORE.attachment(t.attachment("util::name", PERSON, T.STRING))
MARKS_OF = STORE.attachment(t.attachment("util::marks", PUPIL, MARKS))
CARDS = STORE.attachment(t.attachment("util::card", PET, CARD))
I1 = korvid.ValueUUId.try_parse("11111111-1111-1111-1111-111111111111")
I2 = korvid.ValueUUId.try_parse("22222222-2222-2222-2222-222222222222")


def error_of(raised):
    error = korvid.Error.parse(str(raised.value))
    return error.domain(), error.code(), error.message()


# --- functions ----------------------------------------------------------------------------

POOL = t.function_pool()


def test_pool_and_lookups():
    assert (POOL.name(), POOL.documentation()) == ("arith", "Arithmetic.")
    assert isinstance(POOL.uuid(), korvid.ValueUUId)
    add = POOL.check("add")
    assert isinstance(add, korvid.Function) and POOL.query(func_name="absent") is None
    with pytest.raises(korvid.KorvidError) as raised:
        POOL.check("absent")
    assert error_of(raised) == ("FunctionErrors", 1, "unregistered function absent.")
    funcs = POOL.funcs
    assert len(funcs) == 4 and dir(funcs) == ["add", "fail", "nothing", "wrong"]
    assert repr(funcs.add) == repr(funcs["add"]) == "add(a: int64, b: int64) -> int64\nAdds a and b."
    assert repr(funcs.nothing) == "nothing() -> void"
    with pytest.raises(AttributeError):
        funcs.absent
    with pytest.raises(TypeError) as raised:
        funcs[3]
    assert str(raised.value) == "key must be str, not int"
    with pytest.raises(ValueError) as raised:
        funcs["absent"]
    assert str(raised.value) == "'absent' is not a registered function"
    assert funcs.__dir__() == ["add", "fail", "nothing", "wrong"]


def test_prototype():
    prototype = POOL.funcs.add.prototype()
    assert repr(prototype) == "add(a: int64, b: int64) -> int64"
    assert [(name, type(kind)) for name, kind in prototype.parameters()] == [("a", korvid.TypeInt64),
                                                                            ("b", korvid.TypeInt64)]
    assert isinstance(prototype.return_type(), korvid.TypeInt64)
    assert POOL.funcs.nothing.prototype().parameters() == [] and POOL.funcs.add.documentation() == "Adds a and b."


def test_calls():
    add, nothing = POOL.funcs.add, POOL.funcs.nothing
    assert add(2, 3) == 5 and add(2, 3, ignored=1) == 5
    assert nothing() is None
    for call, message in [(lambda: nothing(1), "nothing() -> void: takes 0 argument(s) but 1 were given."),
                          (lambda: add(1, b=2), "add(a: int64, b: int64) -> int64: takes 2 argument(s) but 1 were given.")]:
        with pytest.raises(TypeError) as raised:
            call()
        assert str(raised.value) == message
    with pytest.raises(korvid.KorvidError) as raised:
        add(1, "two")
    assert "call.add.argument.b" in str(raised.value)
    with pytest.raises(korvid.KorvidError) as raised:
        POOL.funcs.fail()
    assert error_of(raised) == ("GeneralErrors", 0, "it failed")
    with pytest.raises(korvid.KorvidError):
        POOL.funcs.wrong()
    for cls in (korvid.Function, korvid.FunctionPool, korvid.FunctionPoolFunctions, korvid.FunctionPrototype):
        with pytest.raises(TypeError):
            cls()


# --- document trees ---------------------------------------------------------------------------

def documents():
    store = t.documents(REGISTRY)
    key = MARKS_OF.create_key(I1)
    store.set(MARKS_OF, key, {"n": 3, "mood": "loud", "tags": ["a"], "notes": {"k": "v"}, "ratio": 0.5})
    store.set(NAMES, NAMES.create_key(I1), "Ann")
    return store, key


def test_trees_of_a_key_and_the_keys_above_it():
    store, key = documents()
    roots = korvid.DocumentNode.create_documents(key, store)
    assert [root.string_component() for root in roots] == ["util::Person.name", "util::Pupil.marks"]
    name, marks = roots
    assert (name.type(), name.is_primitive(), name.is_string(), name.is_editable()) == ("Primitive", True, True, True)
    assert name.parent() is None and name.string_path() == "." and name.document() == name.value()
    assert (marks.type(), marks.is_container(), marks.is_editable(), marks.is_expandable()) == \
        ("Structure", True, False, True)
    assert isinstance(marks.path(), korvid.PathConst) and isinstance(marks.key(), korvid.ValueKey)
    assert marks.attachment().identifier() == MARKS_OF.identifier()
    n, mood, tags, notes, ratio = marks.children()
    assert (n.type(), n.is_int64(), n.is_integer(), n.is_numeric(), n.is_real(), n.is_collection(),
            n.is_expandable()) == ("Primitive", True, True, True, False, False, False)
    assert (mood.type(), mood.is_enumeration(), mood.is_container(), mood.is_editable()) == \
        ("Enumeration", True, False, True)
    assert (tags.type(), tags.is_collection(), notes.type(), ratio.is_real(), ratio.is_double()) == \
        ("Vector", True, "Map", True, True)
    assert n.string_value() == "3" and n.string_type() == "int64" and n.string_path() == ".n"
    assert isinstance(n.value(), korvid.ValueInt64) and isinstance(n.uuid(), korvid.ValueUUId)
    parent = n.parent()
    assert parent is not marks and parent.string_component() == marks.string_component()
    assert korvid.DocumentNode.create_documents(key=MARKS_OF.create_key(I2), attachment_getting=store) == []


def test_nodes_outlive_their_parents_and_uuids_follow_paths():
    store, key = documents()
    other = t.documents(REGISTRY)
    other.set(MARKS_OF, MARKS_OF.create_key(I2), {"n": 9})
    child = korvid.DocumentNode.create_documents(key, store)[1].children()[0]
    import gc
    gc.collect()
    assert child.parent() is None and child.string_path() == ".n"
    twin = korvid.DocumentNode.create_documents(MARKS_OF.create_key(I2), other.attachment_getting())[0].children()[0]
    assert twin.uuid() == child.uuid()
    with pytest.raises(TypeError):
        korvid.DocumentNode.create_documents(key, REGISTRY)
    with pytest.raises(TypeError):
        korvid.DocumentNode()


def test_documents_details():
    store, key = documents()
    roots = korvid.DocumentNode.create_documents(key, store)
    shown, typed = korvid.Html.documents_details(roots, False), korvid.Html.documents_details(roots, show_type=True)
    assert "<details" in shown and "Ann" in shown and typed != shown
    with pytest.raises(TypeError) as raised:
        korvid.Html.documents_details([roots[0], "x"], False)
    assert str(raised.value) == "the element at index 1 must be a DocumentNode, not str"
    assert korvid.Html.documents_details(tuple(roots), True) == typed


@needs_browser
def test_hostile_document_texts_stay_text_in_a_browser():
    store = t.documents(REGISTRY)
    key = MARKS_OF.create_key(I1)
    store.set(MARKS_OF, key, {"tags": HOSTILE, "notes": {text: text for text in HOSTILE}})
    store.set(NAMES, NAMES.create_key(I1), HOSTILE[1])
    roots = korvid.DocumentNode.create_documents(key, store)
    # The entries of the map are labelled with their keys.
    labels = [child.string_component() for child in roots[1].children()[3].children()]
    assert len(labels) == len(HOSTILE) and all(any(text in label.replace("\\'", "'") for text in HOSTILE)
                                                for label in labels)
    page = korvid.Html.document(HOSTILE[0], korvid.Html.style(),
                                korvid.Html.body(korvid.Html.documents_details(roots, True)))
    dom = load(page)
    assert dom.title == HOSTILE[0] and "details" in dom.tags and "summary" in dom.tags
    assert_inert(dom, [HOSTILE[0]] + [korvid.ValueString(text).representation() for text in HOSTILE])


# --- key helpers ---------------------------------------------------------------------------------

def test_key_helper():
    store, key = documents()
    keys = korvid.KeyHelper.collect_keys(MARKS_OF.type_key(), store)
    assert isinstance(keys, korvid.ValueSet) and list(keys) == [key]
    assert len(korvid.KeyHelper.collect_keys(type_key=CARDS.type_key(), attachment_getting=t.documents(REGISTRY))) == 0
    attachments = korvid.KeyHelper.attachments(MARKS_OF.key_type(), REGISTRY)
    assert [a.identifier() for a in attachments] == [NAMES.identifier(), MARKS_OF.identifier()]
    assert korvid.KeyHelper.missing_attachments(key, store) == []
    missing = korvid.KeyHelper.missing_attachments(MARKS_OF.create_key(I2), store)
    assert [a.identifier() for a in missing] == [NAMES.identifier(), MARKS_OF.identifier()]
    with pytest.raises(RuntimeError) as raised:
        korvid.KeyHelper.attachments("Person", REGISTRY)
    assert str(raised.value) == "the type must be a Korvid type, not str"
    for call in (lambda: korvid.KeyHelper.collect_keys(T.INT32, store), korvid.KeyHelper):
        with pytest.raises(TypeError):
            call()


def test_key_namer():
    store, key = documents()
    pet = CARDS.create_key(I2)
    store.set(CARDS, pet, {"name": "Rex", "age": 3})
    namer = korvid.KeyNamer(REGISTRY)
    assert namer.name(NAMES.create_key(I1), store) == "Ann" and namer.name(key, store) is None
    assert namer.smart_name(key=key, attachment_getting=store) == "Ann"
    assert namer.name(pet, store) == "Rex" and namer.name(NAMES.create_key(I2), store) is None
    empty = korvid.KeyNamer(definitions=t.definitions(True))
    assert empty.name(pet, store) is None and empty.smart_name(key, store) is None
    with pytest.raises(TypeError):
        korvid.KeyNamer(STORE)


# --- the fuzzer ------------------------------------------------------------------------------------

def test_fuzzer_settings():
    fuzzer = korvid.Fuzzer(t.definitions(True), 42)
    sizes = ["vector", "set", "map", "xarray", "string", "blob"]
    assert [getattr(fuzzer, f"{kind}_size")() for kind in sizes] == [3] * 6
    assert fuzzer.seed() == 42 and fuzzer.blob_id() is None
    for index, kind in enumerate(sizes):
        getattr(fuzzer, f"set_{kind}_size")(value=index + 5)
    assert [getattr(fuzzer, f"{kind}_size")() for kind in sizes] == [5, 6, 7, 8, 9, 10]
    for value, error in [(-1, ValueError), (2 ** 31, OverflowError), (1.5, TypeError)]:
        with pytest.raises(error):
            fuzzer.set_vector_size(value)
    assert fuzzer.vector_size() == 5
    types = fuzzer.types()
    assert len(types) == 16 and isinstance(types[0], korvid.TypeBool) and isinstance(types[-1], korvid.TypeKey)


def test_fuzzer_values():
    one, two = korvid.Fuzzer(REGISTRY, seed=7), korvid.Fuzzer(REGISTRY, 7)
    vector = korvid.TypeVector(T.INT32)
    for fuzzer in (one, two):
        fuzzer.set_vector_size(10)
        fuzzer.set_string_size(0)
    first = [one.fuzz(vector), one.fuzz(T.STRING), one.fuzz(type=T.DOUBLE)]
    assert first == [two.fuzz(vector), two.fuzz(T.STRING), two.fuzz(T.DOUBLE)]
    assert isinstance(first[0], korvid.ValueVector) and len(first[0]) == 10
    assert isinstance(first[1], korvid.ValueString) and str(first[1]) == "''"
    blob_id = korvid.ValueBlobId(korvid.BlobLayout(), korvid.ValueBlob(b"x"))
    one.set_blob_id(blob_id)
    assert one.blob_id() == blob_id and one.blob_id() is not blob_id and one.fuzz(T.BLOB_ID) == blob_id
    one.set_blob_id()
    assert one.blob_id() is None
    with pytest.raises(TypeError):
        one.set_blob_id(None)
    with pytest.raises(RuntimeError) as raised:
        one.fuzz(3)
    assert str(raised.value) == "the type must be a Korvid type, not int"
    assert korvid.Fuzzer(REGISTRY).seed() != korvid.Fuzzer(REGISTRY).seed()


@pytest.mark.parametrize("seed, error", [(-1, OverflowError), (2 ** 64, OverflowError), (1.5, TypeError)])
def test_fuzzer_seed_refusals(seed, error):
    with pytest.raises(error):
        korvid.Fuzzer(REGISTRY, seed)
    assert korvid.Fuzzer(REGISTRY, 2 ** 64 - 1).seed() == 2 ** 64 - 1


# --- blob store records ------------------------------------------------------------------------------

BYTES = bytes(range(10))


def test_blob_getting():
    store = t.blob_store([("uchar-1", BYTES), ("ushort-1", b"abcd")])
    ids = store.blob_ids()
    assert isinstance(ids, set) and len(ids) == 2 and all(isinstance(i, korvid.ValueBlobId) for i in ids)
    stats = store.blob_statistics()
    assert (stats.count(), stats.total_size(), stats.min_size(), stats.max_size()) == (2, 14, 4, 10)
    known = korvid.ValueBlobId(korvid.BlobLayout(), korvid.ValueBlob(BYTES))
    unknown = korvid.ValueBlobId(korvid.BlobLayout(), korvid.ValueBlob(b"zz"))
    info = store.blob_info(known)
    assert (info.blob_layout(), info.size(), info.chunked(), info.blob_id()) == (korvid.BlobLayout(), 10, False, known)
    assert isinstance(info.row_id(), int)
    assert store.blob_info(blob_id=unknown) is None and store.blob(unknown) is None
    assert bytes(store.blob(known)) == BYTES
    assert [i.size() for i in store.blob_infos({known, unknown})] == [10]
    assert [i.size() for i in store.blob_infos([known.encoded()])] == [10]
    assert store.blob_infos(set()) == []
    with pytest.raises(korvid.KorvidError):
        store.blob_infos(["not an id"])
    with pytest.raises(TypeError):
        store.blob(known.encoded())


def test_blob_data_and_streams():
    data = t.blob_data("uchar-1", BYTES)
    first, second = data.blob(), data.blob()
    assert first is not second and bytes(first) == bytes(second) == BYTES and data.size() == 10
    assert data.blob_layout() == korvid.BlobLayout() and isinstance(data.blob_id(), korvid.ValueBlobId)
    stream = t.blob_stream("uchar-1", 10)
    assert (stream.offset(), stream.remaining(), stream.is_closed()) == (0, 10, False)
    t.blob_stream_append(stream, BYTES[:4])
    assert (stream.offset(), stream.remaining()) == (4, 6)
    with pytest.raises(korvid.KorvidError) as raised:
        stream.blob_id()
    assert error_of(raised) == ("BlobStreamErrors", 1, "the blob stream is not closed.")
    t.blob_stream_append(stream, BYTES[4:])
    t.blob_stream_close(stream)
    assert stream.is_closed() and stream.remaining() == 0 and stream.blob_id() == data.blob_id()
    for cls in (korvid.BlobGetting, korvid.BlobInfo, korvid.BlobStatistics, korvid.BlobData, korvid.BlobStream):
        with pytest.raises(TypeError):
            cls()
