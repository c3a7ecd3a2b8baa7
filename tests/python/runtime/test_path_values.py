"""Paths applied to values: at, set (with the any and variant slots), patch,
is_applicable and check_type on documents of every container kind, keys and
positions given as value objects, the path codec over blobs and streams, and
lifetimes. Values, registries and uuids are korvid_testing's stand-ins until
their own binding files exist."""
import re

import pytest

import korvid
import korvid_testing as t

t.install_stand_ins()

T = korvid.Type
P = korvid.Path
UUID = "123e4567-e89b-12d3-a456-426614174000"
CODECS = ["StreamBinary", "StreamRaw", "StreamTokenBinary"]
DOC = ("struct", "PathDoc", [
    ("a", T.INT64), ("v", ("vector", T.INT64)), ("m", ("map", T.STRING, T.INT64)), ("s", ("set", T.INT64)),
    ("o", ("optional", T.STRING)), ("any", T.ANY), ("var", ("variant", T.INT64, T.STRING)),
    ("oany", ("optional", T.ANY)), ("x", ("xarray", T.INT64)), ("t", ("tuple", T.INT64, T.STRING)),
    ("manys", ("map", T.STRING, T.ANY)), ("vars", ("vector", ("variant", T.INT64, T.STRING))),
    ("u32", ("map", T.UINT32, T.STRING)),
])


KINDS = ("struct", "PathKinds", [
    ("vec", ("vec", T.DOUBLE, 3)), ("mat", ("mat", T.FLOAT, 2, 2)), ("e", ("enum", "PathColor", ["red", "green"])),
    ("x", ("xarray", T.INT64)),
    ("nested", ("vector", ("map", T.STRING, ("optional", ("tuple", T.INT64, T.STRING)))))])


def document(**fields):
    data = {"a": 1, "v": [1, 2, 3], "m": {"k": 5}, "s": {3, 1, 2}, "t": (7, "x"), "vars": [1], "u32": {4: "four"}}
    data.update(fields)
    return t.wrap(data, DOC)


def shown(value):
    return t.plain(value)[1]


def field(doc, name):
    return shown(P.from_field(name).const().at(doc, encoded=False))


def error(text):
    # A KeyError's text is the repr of its message.
    return re.escape(text) + '"?$'


@pytest.mark.parametrize("path, expected", [
    (P.from_field("a"), 1), (P.from_field("v").index(1), 2), (P.from_field("s").element(0), 1),
    (P.from_field("s").index(2), 3), (P.from_field("m").key("k"), 5), (P.from_field("t").index(1), "x"),
    (P.from_field("m").entry("k").index(0), "k"),
])
def test_at_reads_native_values(path, expected):
    assert path.const().at(document()) == expected


def test_at_containers():
    doc = document()
    assert t.same_value(P().const().at(doc), doc)
    assert t.plain(P.from_field("m").entry("k").const().at(doc)) == ("tuple<string, int64>", "('k', 5)")
    # Not copied: a container read with encoded=False is the one inside doc.
    inner = P.from_field("v").const().at(doc, encoded=False)
    assert t.same_value(inner, P.from_field("v").const().at(doc))
    assert t.plain(P.from_field("a").const().at(doc, encoded=False)) == ("int64", "1")
    # A map reached only with a key of its own kind.
    assert P.from_field("u32").key(t.wrap(4, T.UINT32)).const().at(doc) == "four"
    with pytest.raises(korvid.KorvidError, match=error("TypeErrors:110:expected uint32, got int64 [at].")):
        P.from_field("u32").key(4).const().at(doc)


@pytest.mark.parametrize("path, kind, text", [
    (P.from_field("m").key("zz"), KeyError, "Korvid.ValueMap:ContainerErrors:-1:Key 'zz' not found [at]."),
    (P.from_field("v").index(9), IndexError, "Korvid.ValueVector:ContainerErrors:-2:Index 9 is out of range [at]."),
    (P.from_field("v").field("q"), korvid.KorvidError,
     "Korvid.Path:PathErrors:2:expected Index, got Field at subpath .v [at]."),
    (P.from_field("a").index(0), korvid.KorvidError, "Korvid.Path:PathErrors:1:unsupported type int64 [at]."),
    (P.from_field("x").position(t.wrap(UUID, T.UUID)), korvid.KorvidError,
     "Korvid.Path:ContainerErrors:32:no element at position {%s} [at]." % UUID),
])
def test_at_errors(path, kind, text):
    with pytest.raises(kind, match=error(text)):
        path.const().at(document())


@pytest.mark.parametrize("method", ["at", "set", "patch", "is_applicable"])
def test_targets_must_be_values(method):
    c = P.from_field("a").const()
    arguments = (5,) if method in ("at", "is_applicable") else (5, 1)
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
        getattr(c, method)(*arguments)


def test_set_regular_slots():
    doc = document()
    P.from_field("a").const().set(doc, 9)
    P.from_field("v").index(0).const().set(doc, t.wrap(-1, T.INT64))
    P.from_field("m").key("new").const().set(doc, 6)
    P.from_field("o").unwrap().const().set(doc, "in")
    P.from_field("t").index(1).const().set(target=doc, value="y")
    assert (field(doc, "a"), field(doc, "v"), field(doc, "m"), field(doc, "o"), field(doc, "t")) == (
        "9", "[-1, 2, 3]", "{'k': 5, 'new': 6}", "Optional('in')", "(7, 'y')")


def test_set_stores_the_value_itself():
    doc = document()
    vector = t.wrap([4, 5], ("vector", T.INT64))
    P.from_field("v").const().set(doc, vector)
    assert t.same_value(P.from_field("v").const().at(doc, encoded=False), vector)


def test_set_any_and_variant_slots():
    doc = document()
    # An unwrap of an any or a variant assigns the content.
    P.from_field("any").unwrap().const().set(doc, 5)
    P.from_field("var").unwrap().const().set(doc, "s")
    assert (field(doc, "any"), field(doc, "var")) == ("Any(5)", "'s'")
    # Every other slot typed any or variant takes the decoded any or variant.
    P.from_field("any").const().set(doc, "whole")
    P.from_field("var").const().set(doc, 8)
    P.from_field("oany").unwrap().const().set(doc, 5)
    P.from_field("manys").key("q").const().set(doc, "zz")
    P.from_field("vars").index(0).const().set(doc, "w")
    assert (field(doc, "any"), field(doc, "var"), field(doc, "oany"), field(doc, "manys"), field(doc, "vars")) == (
        "Any('whole')", "8", "Optional(Any(5))", "{'q': Any('zz')}", "['w']")
    assert t.plain(P.from_field("oany").unwrap().const().at(doc, encoded=False)) == ("any", "Any(5)")


def test_set_through_an_unwrap_of_an_empty_any():
    doc = document(a=2)
    empty = P.from_field("any").const().at(document(), encoded=False)
    with pytest.raises(korvid.KorvidError, match=error("Try to unwrap empty any [unwrap].")):
        P.from_field("any").unwrap().const().set(doc, empty)
    assert field(doc, "any") == "nil"


@pytest.mark.parametrize("path, value, text", [
    (P(), 1, "Korvid.Path:PathErrors:0:unexpected root Path [type]."),
    (P.from_field("v"), 5, "P_Korvid:P_KorvidDecoderErrors:0:expected type 'seq type', got 'int' while decoding "
                           "'checkValue.vector'."),
    (P.from_field("v"), ["x"], "P_Korvid:P_KorvidDecoderErrors:0:expected type 'long', got 'str' while decoding "
                               "'checkValue.vector.at(0).int64'."),
    (P.from_field("a"), 2**70, "P_Korvid:P_KorvidDecoderErrors:10:Python As LongLong failed while decoding "
                               "'checkValue.int64'."),
    (P.from_field("s").element(0), 1, "Korvid.Path:PathErrors:20:the path .s.element[0] is not regular [set]."),
    (P.from_field("t").index(5), 1, "Korvid.Path:PathErrors:10:Tuple5 is out of range at subpath .t [type]."),
])
def test_set_errors_leave_the_target(path, value, text):
    doc = document()
    before = t.plain(doc)
    with pytest.raises(korvid.KorvidError, match=error(text)):
        path.const().set(doc, value)
    assert t.plain(doc) == before


def test_more_kinds():
    doc = t.wrap({"vec": [1, 2, 3], "nested": [{"a": (1, "one")}]}, KINDS)
    inner = P.from_field("nested").index(0).key("a").unwrap().index(1).const()
    assert P.from_field("vec").index(2).const().at(doc) == 3.0
    assert P.from_field("mat").index(3).const().at(doc) == 1.0 and inner.at(doc) == "one"
    P.from_field("vec").index(1).const().set(doc, 7.5)
    P.from_field("mat").index(1).const().set(doc, 2)
    P.from_field("e").const().set(doc, "green")
    inner.set(doc, "uno")
    assert shown(doc) == ("{vec=(1.0, 7.5, 3.0), mat=[(1.0, 2.0), (0.0, 1.0)], e=.green, x=[], "
                          "nested=[{'a': Optional((1, 'uno'))}]}")
    with pytest.raises(korvid.KorvidError, match=error("Korvid.Path:PathErrors:2:expected Index, got Key at subpath "
                                                       ".vec [type].")):
        P.from_field("vec").key(1).const().set(doc, 1.0)


def test_xarray_positions():
    doc = t.wrap({}, KINDS)
    position, other = t.wrap(UUID, T.UUID), t.wrap("22222222-2222-2222-2222-222222222222", T.UUID)
    ids = (other, other, other)
    items = P.from_field("x")
    # The positions an xarray holds come from replayed opcodes.
    end = t.wrap("00000000-0000-0000-0000-000000000000", T.UUID)
    doc, trace = t.replay([t.opcode(7, ids, items, end, position),
                           t.opcode(8, ids, items, position, t.wrap(9, T.INT64))], doc)
    assert [step.exception() for step in trace.opcodes()] == [None, None]
    at_position = P.from_field("x").position(position).const()
    assert at_position.at(doc) == 9 and at_position.is_applicable(doc)
    at_position.set(doc, 10)
    assert at_position.at(doc) == 10
    assert not P.from_field("x").position(other).const().is_applicable(doc)


def test_patch():
    doc = document()
    P.from_field("s").element(0).const().patch(doc, 10)
    P.from_field("m").entry("k").index(0).const().patch(doc, "n")
    assert (field(doc, "s"), field(doc, "m")) == ("{2, 3, 10}", "{'n': 5}")
    for path, text in [(P.from_field("a"), "Korvid.Path:PathErrors:21:the path .a is regular [patch]."),
                       (P(), "Korvid.Path:PathErrors:0:unexpected root Path [type].")]:
        with pytest.raises(korvid.KorvidError, match=error(text)):
            path.const().patch(doc, 1)


@pytest.mark.parametrize("path, expected", [
    (P(), True), (P.from_field("a"), True), (P.from_field("zz"), False), (P.from_field("v").index(2), True),
    (P.from_field("v").index(3), False), (P.from_field("o").unwrap(), False), (P.from_field("m").key("k"), True),
    (P.from_field("m").key(1), False), (P.from_field("a").index(0), False),
])
def test_is_applicable(path, expected):
    assert path.const().is_applicable(document()) is expected


def test_check_type():
    any_map = korvid.TypeMap(T.STRING, T.ANY)
    assert P.from_key("k").unwrap().field("q").const().check_type(any_map) is None
    assert P.from_key("k").const().check_type(any_map) == T.ANY
    assert P().const().check_type(type=any_map) == any_map
    assert P.from_index(3).const().check_type(korvid.TypeMat(T.FLOAT, 2, 2)) == T.FLOAT
    with pytest.raises(korvid.KorvidError, match=error("PathErrors:2:expected Key, got Field at subpath  "
                                                       "[check_type].")):
        P.from_field("k").const().check_type(any_map)
    with pytest.raises(korvid.KorvidError, match=error("PathErrors:10:Mat4 is out of range at subpath  "
                                                       "[check_type].")):
        P.from_index(4).const().check_type(korvid.TypeMat(T.FLOAT, 2, 2))
    with pytest.raises(RuntimeError, match="^the type must be a Korvid type, not int$"):
        P().const().check_type(5)


def test_value_keys_and_positions():
    vector = t.wrap([1, 2], ("vector", T.INT64))
    p = P.from_key(vector)
    vector_key = p.const().components()[0].value(encoded=False)
    assert t.plain(vector_key) == ("vector<int64>", "[1, 2]")
    # The component holds a copy, and hands out copies.
    assert not t.same_value(vector_key, vector)
    assert not t.same_value(vector_key, p.const().components()[0].value(False))
    position = t.wrap(UUID, T.UUID)
    assert repr(P.from_position(position)) == "[{%s}]" % UUID
    assert repr(P().position(value=position).entry(key=vector)) == "[{%s}][[1, 2]].entry" % UUID
    assert t.plain(P.from_unwrap().const().components()[0].value(encoded=False)) == ("void", "void")
    entry = P.from_field("m").entry("k").index(0).field("x").const().entry_key_info()
    assert t.plain(entry.key()) == ("string", "'k'")


def test_entry_key_info_hands_out_copies():
    vector = t.wrap([1], ("vector", T.INT64))
    info = P.from_entry(vector).index(0).const().entry_key_info()
    assert not t.same_value(info.key(), info.key())
    del vector
    assert t.plain(info.key()) == ("vector<int64>", "[1]")


@pytest.mark.parametrize("codec", CODECS)
def test_encode_decode(codec):
    registry = t.definitions()
    p = P.from_field("a").index(2).key("k").unwrap().entry(1).element(3).position(t.wrap(UUID, T.UUID))
    blob = p.const().encode(stream_codec_instancing=t.codec(codec))
    back = P.decode(blob, registry, stream_codec_instancing=t.codec(codec))
    assert back == p and back is not p
    if codec == "StreamBinary":
        assert t.plain(p.const().encode())[1] == t.plain(blob)[1]
        assert P.decode(blob=blob, definitions=registry) == p
        # Bytes after the path are ignored.
        assert P.decode(t.wrap(t.plain(blob) + b"\x07", T.BLOB), registry) == p


def test_write_read():
    registry = t.definitions()
    encoding = t.codec("StreamTokenBinary").create_encoder()
    P.from_field("a").const().write(stream_writing=encoding.stream_writing())
    P.from_index(1).const().write(stream_writing=encoding.stream_writing())
    decoding = t.codec("StreamTokenBinary").create_decoder(encoding.end_encoding())
    reading = decoding.stream_reading()
    assert repr(P.read(reading, registry)) == ".a"
    assert repr(P.read(stream_reading=reading, definitions=registry)) == "[1]"
    with pytest.raises(korvid.KorvidError, match="StreamErrors"):
        P.read(reading, registry)
    with pytest.raises(TypeError):
        P.from_field("a").const().write(encoding.stream_writing())
    with pytest.raises(TypeError):
        P.from_field("a").const().write()


def test_codec_arguments_are_checked():
    registry = t.definitions()
    blob = P.from_field("a").const().encode()
    for call in (lambda: P.decode(blob, registry, stream_codec_instancing=None),
                 lambda: P.decode(blob, registry, t.codec("StreamBinary")),
                 lambda: P.decode(b"\x00" * 8, registry), lambda: P.decode(blob, 5),
                 lambda: P.from_field("a").const().encode(stream_codec_instancing=None),
                 lambda: P.read(t.codec("StreamBinary").create_decoder(blob), registry)):
        with pytest.raises(TypeError):
            call()


def test_decode_errors():
    registry = t.definitions()
    # vector<any> of (any uint8 kind, any value): 8 count bytes, then the
    # first any's presence and type bytes, then the kind.
    raw = bytearray(t.plain(P.from_field("q").const().encode()))
    assert raw[:11] == b"\x02" + b"\x00" * 7 + b"\x01\x02\x04"
    raw[10] = 7
    with pytest.raises(korvid.KorvidError, match=error(
            "Korvid.PathReader:PathErrors:2:unexpected path component type 7 [read].")):
        P.decode(t.wrap(bytes(raw), T.BLOB), registry)
    with pytest.raises(korvid.KorvidError, match=error(
            "StreamErrors:2:Prematurely reached the end of the stream [readUInt8].")):
        P.decode(t.wrap(bytes(raw[:12]), T.BLOB), registry)


def test_lifetimes():
    p = P.from_field("a")
    c = p.const()
    components = c.components()
    info = P.from_field("s").element(2).const().element_info()
    del p
    assert repr(c) == ".a" and components[0].value() == "a"
    assert repr(info.set_path()) == ".s"
    q = P.from_key(t.wrap([1], ("vector", T.INT64)))
    assert repr(q) == "[[1]]"
