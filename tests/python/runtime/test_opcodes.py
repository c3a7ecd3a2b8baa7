"""Opcodes, opcode keys, programs and traces before the commit engine
exists: korvid_testing makes opcodes from Python pieces, programs and
replays; the bindings inspect them, encode and decode them (also a crafted
list), resolve their arguments against a registry and replay them with
traces."""
import re

import pytest

import korvid
import korvid_testing as t

t.install_stand_ins()

T = korvid.Type
P = korvid.Path
Op = korvid.ValueOpcode
CODECS = ["StreamBinary", "StreamRaw", "StreamTokenBinary"]
PERSON = ("concept", "ops::Person")
PET = ("concept", "ops::Pet")
CARD = ("struct", "ops::Card", [("n", T.INT64), ("tags", ("set", T.INT64)), ("scores", ("map", T.STRING, T.INT64)),
                                ("items", ("xarray", T.INT64))])
ATTACHMENT = t.attachment("ops::cards", PERSON, CARD)
I1 = "11111111-1111-1111-1111-111111111111"
I2 = "22222222-2222-2222-2222-222222222222"
NIL = "00000000-0000-0000-0000-000000000000"


def uuid(text):
    return t.wrap(text, T.UUID)


def key(instance=I1, concept=PERSON, attachment=ATTACHMENT):
    concept_id = uuid(NIL if concept is None else t.runtime_id(concept))
    return (attachment, uuid(instance), concept_id)


def card(**fields):
    return t.wrap(fields, CARD)


def tags(*members):
    return t.wrap(set(members), ("set", T.INT64))


def scores(**entries):
    return t.wrap(entries, ("map", T.STRING, T.INT64))


# (kind, class, type name, payload after the key)
KINDS = [
    (0, "ValueOpcodeDocumentSet", "Document_Set", lambda: [card(n=1)]),
    (1, "ValueOpcodeDocumentUpdate", "Document_Update", lambda: [P.from_field("n"), t.wrap(5, T.INT64)]),
    (2, "ValueOpcodeSetUnion", "Set_Union", lambda: [P.from_field("tags"), tags(1, 2)]),
    (3, "ValueOpcodeSetSubtract", "Set_Subtract", lambda: [P.from_field("tags"), tags(1)]),
    (4, "ValueOpcodeMapUnion", "Map_Union", lambda: [P.from_field("scores"), scores(a=1, b=2)]),
    (5, "ValueOpcodeMapSubtract", "Map_Subtract", lambda: [P.from_field("scores"), t.wrap({"a"}, ("set", T.STRING))]),
    (6, "ValueOpcodeMapUpdate", "Map_Update", lambda: [P.from_field("scores"), scores(b=3)]),
    (7, "ValueOpcodeXArrayInsert", "XArray_Insert", lambda: [P.from_field("items"), uuid(NIL), uuid(I2)]),
    (8, "ValueOpcodeXArrayUpdate", "XArray_Update", lambda: [P.from_field("items"), uuid(I2), t.wrap(9, T.INT64)]),
    (9, "ValueOpcodeXArrayRemove", "XArray_Remove", lambda: [P.from_field("items"), uuid(I2)]),
]


def opcode(kind, opcode_key=None):
    payload = KINDS[kind][3]()
    return t.opcode(kind, opcode_key or key(), *payload)


def every_kind():
    return [opcode(kind) for kind in range(10)]


def error(text):
    return re.escape(text) + "$"


@pytest.mark.parametrize("kind, name, type_name, payload", KINDS)
def test_opcode_classes(kind, name, type_name, payload):
    op = opcode(kind)
    assert type(op) is getattr(korvid, name) and isinstance(op, korvid.ValueOpcode)
    assert op.type() == type_name
    first, second = op.key(), op.key()
    assert first is not second and first == second and hash(first) == hash(second)
    assert first.instance_id() is not None and t.plain(first.instance_id()) == ("uuid", I1)
    assert t.plain(first.attachment_runtime_id()) == t.plain(ATTACHMENT)
    assert t.plain(first.concept_runtime_id())[1] == t.runtime_id(PERSON)
    if kind != 0:
        assert op.path() == op.path() and op.path() is not op.path() and repr(op.path()) == repr(payload()[0])
    if hasattr(op, "value"):
        given = payload()[-1]
        # The binding object of its kind; containers are copied on every call
        # (scalars are immutable and shared).
        assert t.plain(op.value()) == t.plain(given)
        assert t.same_value(op.value(), op.value()) is (kind in (1, 8))


def test_positions():
    insert, update, remove = opcode(7), opcode(8), opcode(9)
    assert t.plain(insert.before_position())[1] == NIL and t.plain(insert.position())[1] == I2
    assert t.plain(update.position())[1] == I2 and t.plain(remove.position())[1] == I2
    assert not hasattr(insert, "value") and not hasattr(remove, "value") and not hasattr(opcode(0), "path")


def test_opcodes_outlive_what_made_them():
    path = P.from_field("n")
    value = t.wrap(5, T.INT64)
    op = t.opcode(1, key(), path, value)
    path.field("more")  # the opcode holds a copy of the path
    del value
    op_key = op.key()
    op_path = op.path()
    del op
    assert repr(op_path) == ".n" and t.plain(op_key.instance_id())[1] == I1


@pytest.mark.parametrize("codec", CODECS)
def test_encode_decode_every_kind(codec):
    opcodes = every_kind()
    registry = t.definitions()
    blob = Op.encode(opcodes, stream_codec_instancing=t.codec(codec))
    back = Op.decode(blob, registry, t.codec(codec))
    assert [type(op) for op in back] == [type(op) for op in opcodes]
    assert [op.key() for op in back] == [op.key() for op in opcodes]
    assert [hash(op.key()) for op in back] == [hash(op.key()) for op in opcodes]
    assert [repr(op.path()) for op in back[1:]] == [repr(op.path()) for op in opcodes[1:]]
    assert [t.plain(op.value()) for op in back if hasattr(op, "value")] == [
        t.plain(op.value()) for op in opcodes if hasattr(op, "value")]
    assert Op.decode(blob=blob, definitions=registry, stream_codec_instancing=t.codec(codec))[0].type() == \
        "Document_Set"


def test_encode_defaults_and_arguments():
    registry = t.definitions(True)
    empty = Op.encode([])
    assert t.plain(empty) == b"\x00" * 8 and Op.decode(empty, registry) == []
    assert t.plain(Op.encode(set())) == b"\x00" * 8
    opcodes = every_kind()
    assert t.plain(Op.encode(opcodes)) == t.plain(Op.encode(tuple(opcodes), stream_codec_instancing=t.codec(
        "StreamBinary")))
    op = opcodes[1]
    for call, text in [
        (lambda: Op.encode([op, 5]), "element at index 1 must be an opcode, not int"),
        (lambda: Op.encode([op, op.key()]), "element at index 1 must be an opcode, not korvid.ValueOpcodeKey"),
        (lambda: Op.encode(op), None), (lambda: Op.encode([op], None), None),
        (lambda: Op.encode([op], stream_codec_instancing=None), None),
        (lambda: Op.decode(empty, registry, None), None), (lambda: Op.decode(b"\0" * 8, registry), None),
        (lambda: Op.decode(empty, P()), None),
    ]:
        with pytest.raises(TypeError, match=None if text is None else "^" + text + "$"):
            call()


def test_write_read_two_lists():
    registry = t.definitions()
    encoding = t.codec("StreamTokenBinary").create_encoder()
    first, second = every_kind()[:3], every_kind()[7:]
    Op.write(first, encoding.stream_writing())
    Op.write(opcodes=second, stream_writing=encoding.stream_writing())
    reading = t.codec("StreamTokenBinary").create_decoder(encoding.end_encoding()).stream_reading()
    assert [op.type() for op in Op.read(reading, registry)] == ["Document_Set", "Document_Update", "Set_Union"]
    assert [op.type() for op in Op.read(stream_reading=reading, definitions=registry)] == [
        "XArray_Insert", "XArray_Update", "XArray_Remove"]
    with pytest.raises(korvid.KorvidError, match="StreamErrors"):
        Op.read(reading, registry)
    with pytest.raises(TypeError):
        Op.write(first, encoding)  # an encoding is no StreamWriting
    with pytest.raises(TypeError):
        Op.write([first[0], None], encoding.stream_writing())


def crafted(kind_byte, opcode_list):
    # The binary layout: the uint64 count, then the first opcode's kind byte.
    raw = bytearray(t.plain(Op.encode(opcode_list)))
    raw[8] = kind_byte
    return t.wrap(bytes(raw), T.BLOB)


def test_decode_crafted_lists():
    registry = t.definitions()
    with pytest.raises(korvid.KorvidError, match=error(
            "Korvid.ValueOpcodeReader:PanicErrors:2:Panic: unhandled opcode type 10 [readOpcode].")):
        Op.decode(crafted(10, [opcode(1)]), registry)
    # A Document_Update's payload read as a Set_Union: an int64 where a set is due.
    with pytest.raises(korvid.KorvidError, match=r"TypeErrors:110:expected set.*, got int64 \[cast\]\.$"):
        Op.decode(crafted(2, [opcode(1)]), registry)
    raw = t.plain(Op.encode([opcode(1)]))
    with pytest.raises(korvid.KorvidError, match="StreamErrors:2:Prematurely reached the end of the stream"):
        Op.decode(t.wrap(raw[:-1], T.BLOB), registry)
    # Bytes after the list are ignored.
    assert len(Op.decode(t.wrap(raw + b"\x05", T.BLOB), registry)) == 1
    # The document's structure is unknown to an empty registry.
    with pytest.raises(korvid.KorvidError, match="TypeErrors:85:"):
        Op.decode(Op.encode([opcode(0)]), t.definitions(True))


def test_keys_compare_and_hash():
    a1 = opcode(1, key(I1)).key()
    a1_again = opcode(2, key(I1)).key()
    b = opcode(1, key(I2)).key()
    other_concept = opcode(1, key(I1, PET)).key()
    assert a1 == a1_again and hash(a1) == hash(a1_again) and len({a1, a1_again, b}) == 2
    assert a1 != b and a1 != other_concept and a1 < b and b > a1 and a1 <= a1_again and a1 >= a1_again
    assert sorted([b, a1]) == [a1, b]
    assert (a1 == 3) is False and (a1 != 3) is True
    for ordering in (lambda: a1 < 3, lambda: 3 >= a1):
        with pytest.raises(TypeError):
            ordering()
    assert hash(t.opcode_key_hashing_to(2**64 - 1)) == 1
    assert hash(t.opcode_key_hashing_to(2**64 - 2)) == -2


def test_keys_order_by_instance_first():
    # The attachment id of a is above b's, yet the smaller instance id wins.
    high = t.attachment("ops::zz", PERSON, CARD)
    a = opcode(1, key(I1, attachment=high)).key()
    b = opcode(1, key(I2)).key()
    assert t.plain(a.attachment_runtime_id()) != t.plain(b.attachment_runtime_id())
    assert a < b


def test_arguments():
    registry = t.definitions()
    document_set = opcode(0)
    attachment, key_value, document = document_set.arguments(registry)
    assert type(attachment).__name__ == "Attachment"
    assert t.plain(key_value) == ("key<ops::Person>", I1)
    assert t.plain(document) == t.plain(card(n=1))
    number = t.opcode(0, key(), t.wrap(5, T.INT64))
    assert number.arguments(registry)[2] == 5
    assert t.plain(number.arguments(registry, encoded=False)[2]) == ("int64", "5")
    update = opcode(1).arguments(definitions=registry)
    assert len(update) == 4 and repr(update[2]) == ".n" and isinstance(update[2], korvid.PathConst)
    assert update[3] == 5
    insert = opcode(7).arguments(registry)
    assert len(insert) == 5 and repr(insert[2]) == ".items"
    assert [t.plain(position)[1] for position in insert[3:]] == [NIL, I2]
    remove = opcode(9).arguments(registry)
    assert len(remove) == 4 and t.plain(remove[3])[1] == I2
    assert len(opcode(8).arguments(registry)) == 5
    for kind in (7, 9):
        with pytest.raises(TypeError):
            opcode(kind).arguments(registry, encoded=False)
    for bad in (lambda: opcode(1).arguments(), lambda: opcode(1).arguments(P()),
                lambda: opcode(1).arguments(registry, True)):
        with pytest.raises(TypeError):
            bad()


def test_arguments_resolution_errors():
    registry = t.definitions()
    with pytest.raises(korvid.KorvidError, match=error(
            "Korvid.Definitions:TypeErrors:85:unregistered Attachment {%s} [checkAttachment]."
            % t.plain(ATTACHMENT)[1])):
        opcode(1).arguments(t.definitions(True))
    with pytest.raises(korvid.KorvidError, match=error(
            "Korvid.Definitions:TypeErrors:85:unregistered TypeConcept {%s} [checkConcept]."
            % t.runtime_id(("concept", "Unregistered")))):
        opcode(1, key(concept=("concept", "Unregistered"))).arguments(registry)
    # The nil concept id stands for the placeholder concept, which passes
    # without a fit test.
    placeholder = opcode(1, key(concept=None)).arguments(registry)[1]
    assert t.plain(placeholder) == ("key<ops::Person>", I1)
    with pytest.raises(korvid.KorvidError, match=error(
            "Korvid.ValueOpcodeKey:TypeErrors:11:the concept ops::Pet is not a descendant of ops::Person.")):
        opcode(1, key(concept=PET)).arguments(registry)


def test_programs():
    empty = t.program([])
    document_key = t.document_key(ATTACHMENT, I1)
    assert empty.all_opcodes() == [] and empty.opcodes(ATTACHMENT, document_key) == []
    assert empty.document_set_keys(ATTACHMENT) == set() and not empty.has_document_set(opcode(1).key())
    document_set, update, update_again = opcode(0), opcode(1), opcode(1)
    only_updates = opcode(1, key(I2))
    program = t.program([document_set, update, only_updates, update_again])
    assert [op.type() for op in program.opcodes(ATTACHMENT, document_key)] == [
        "Document_Set", "Document_Update", "Document_Update"]
    assert program.opcodes(attachment_runtime_id=ATTACHMENT, key=document_key)[2].key() == update_again.key()
    assert program.has_document_set(document_set.key()) is True
    assert program.has_document_set(opcode_key=only_updates.key()) is False
    keys = program.document_set_keys(ATTACHMENT)
    assert keys == {document_set.key()} and next(iter(keys)) is not next(iter(program.document_set_keys(ATTACHMENT)))
    assert only_updates.key() not in keys
    assert len(program.all_opcodes()) == 4 and len(program.all_opcodes(1, x=2)) == 4
    assert program.opcodes(ATTACHMENT, t.document_key(ATTACHMENT, I2))[0].key() == only_updates.key()
    # The same instance under another concept names another document.
    pet_attachment = t.attachment("ops::pets", PET, CARD)
    assert program.opcodes(ATTACHMENT, t.document_key(pet_attachment, I1)) == []
    for bad in (lambda: program.opcodes(ATTACHMENT, document_set.key()), lambda: program.has_document_set(ATTACHMENT),
                lambda: program.document_set_keys(I1), lambda: program.opcodes(ATTACHMENT)):
        with pytest.raises(TypeError):
            bad()


def test_program_keeps_its_opcodes():
    program = t.program(every_kind())
    opcodes = program.all_opcodes()
    del program
    assert [op.type() for op in opcodes][:2] == ["Document_Set", "Document_Update"]


def test_traced_replay():
    failing = t.opcode(1, key(), P.from_field("zz"), t.wrap(5, T.INT64))
    program = t.program(every_kind()[:3] + [failing])
    document, trace = t.replay(program, None)
    assert t.plain(document)[1] == "{n=5, tags={1, 2}, scores={}, items=[]}"
    assert trace.enabled() is True
    steps = trace.opcodes()
    assert [step.opcode().type() for step in steps] == ["Document_Set", "Document_Update", "Set_Union",
                                                        "Document_Update"]
    assert [step.exception() for step in steps[:3]] == [None, None, None]
    error = korvid.Error.parse(steps[3].exception())
    assert (error.domain(), error.code()) == ("TypeErrors", 41)
    assert steps[3].opcode().key() == failing.key() and type(steps[3].opcode()) is korvid.ValueOpcodeDocumentUpdate
    del trace
    assert steps[1].opcode().type() == "Document_Update"


def test_disabled_replay_inserts_only():
    document, trace = t.replay(every_kind()[1:], card(n=1), enabled=False)
    assert trace.enabled() is False
    assert [step.opcode().type() for step in trace.opcodes()] == ["XArray_Insert"]
    assert t.plain(document)[1] == "{n=1, tags={}, scores={}, items=[]}"
    # No document: nothing but a Document_Set acts.
    document, trace = t.replay(every_kind()[1:], None)
    assert document is None and trace.opcodes() == []
