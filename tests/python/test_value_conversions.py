"""Python objects into values: the shapes the decoders take and refuse, the
round trip of Value.dumps through Value.loads, enumeration texts, the fast
paths next to the plain ones, and Ctrl-C during the conversion of large data
by every entry point that converts a value, either way."""
import functools
import math
import re
import signal
import sys
import time

import pytest

import korvid
import korvid_interrupt

T = korvid.Type
V = korvid.Value
U = korvid.ValueUUId
ERROR = korvid.KorvidError
NS = korvid.NameSpace(U("11111111-2222-3333-4444-555555555555"), "Demo")
ID = U("123e4567-e89b-12d3-a456-426614174000")


def registry():
    d = korvid.Definitions()
    color = korvid.TypeEnumerationDescriptor("Color")
    for case in ("red", "green", "blue"):
        color.add_case(case)
    d.create_enumeration(NS, color)
    d.create_concept(NS, "User")
    view = d.const()
    item = korvid.TypeStructureDescriptor("Item")
    item.add_field("name", T.STRING)
    item.add_field("count", T.INT64)
    item.add_field("price", T.DOUBLE)
    item.add_field("color", view.enumerations()[0])
    item.add_field("owner", korvid.TypeKey(view.concepts()[0]))
    d.create_structure(NS, item)
    return d.const()


DEFINITIONS = registry()
COLOR = DEFINITIONS.enumerations()[0]
USER = DEFINITIONS.concepts()[0]
ITEM = DEFINITIONS.structures()[0]
USER_KEY = korvid.TypeKey(USER)


def constructed(type_, given):
    """The value the type's own value class builds of `given`."""
    return type(V.create(type_))(type_, given)


# The three ways a Python object becomes a value of a given type.
CONVERSIONS = {
    "constructor": constructed,
    "create": V.create,
    "loads": lambda type_, given: V.loads(given, type_, DEFINITIONS),
}


# (type, the object Value.create makes the value of)
EVERY_KIND = [
    (T.VOID, None), (T.BOOL, True), (T.UINT8, 200), (T.UINT16, 60000), (T.UINT32, 2**32 - 1),
    (T.UINT64, 2**64 - 1), (T.INT8, -128), (T.INT16, -300), (T.INT32, -2**31), (T.INT64, -2**63),
    (T.FLOAT, 0.5), (T.DOUBLE, 0.1), (T.BLOB_ID, korvid.ValueBlobId.INVALID),
    (T.COMMIT_ID, korvid.ValueCommitId("ab" * 20)), (T.UUID, ID), (T.STRING, "h\u00e9llo"), (T.BLOB, b"\x00\x01"),
    (korvid.TypeVec(T.FLOAT, 3), [1, 2, 3]), (korvid.TypeMat(T.DOUBLE, 2, 2), [[1, 2], [3, 4]]),
    (korvid.TypeTuple([T.INT64, T.STRING]), (1, "a")),
    (korvid.TypeOptional(T.INT32), None), (korvid.TypeOptional(T.INT32), 5),
    (korvid.TypeVector(T.STRING), ["a", "b"]), (korvid.TypeSet(T.INT64), {1, 2}),
    (korvid.TypeMap(T.STRING, T.INT64), {"a": 1}), (korvid.TypeXArray(T.INT64), [1, 2, 3]),
    (korvid.TypeXArray(T.STRING), []), (T.ANY, 5), (korvid.TypeVariant([T.INT32, T.STRING]), "x"),
    (COLOR, "blue"), (COLOR, 0), (USER_KEY, None), (USER_KEY, ID),
    (ITEM, {"name": "a", "count": 2, "price": 2.5, "color": "green"}),
    (korvid.TypeVector(ITEM), [{"color": "blue"}, {}]),
]


@pytest.mark.parametrize("json", [False, True])
@pytest.mark.parametrize("type_, initial", EVERY_KIND)
def test_loads_takes_back_what_dumps_gives(type_, initial, json):
    value = V.create(type_, initial)
    assert V.loads(V.dumps(value, json=json), type_, DEFINITIONS) == value


@pytest.mark.parametrize("type_, initial, message", [
    # An enumeration value dumps as ".case", which is no case name.
    (COLOR, "blue", r":22:expected enumeration named 'Demo::Color', got '' while decoding 'create\.enum\('Demo::Color'\)'"),
    # The three parts of a dumped xarray are three elements here.
    (korvid.TypeXArray(T.INT64), [1], r":0:expected type 'long', got 'list' while decoding 'create\.xarray\.at\(0\)\.int64'"),
    # A key is made of its instance id alone.
    (USER_KEY, ID, r":0:expected type 'str', got 'tuple' while decoding 'checkValue\.uuid'"),
])
def test_create_does_not_read_what_dumps_gives(type_, initial, message):
    with pytest.raises(ERROR, match=message):
        V.create(type_, V.dumps(V.create(type_, initial)))


def test_a_dumped_xarray_keeps_its_layout():
    value = korvid.ValueXArray(korvid.TypeXArray(T.INT64), [1, 2, 3])
    dumped = V.dumps(value)
    back = V.loads(dumped, value.type(), DEFINITIONS)
    assert back == value and V.dumps(back) == dumped
    # create reads any sequence as the elements, a list of three included.
    assert list(V.create(value.type(), [4, 5, 6])) == [4, 5, 6]
    with pytest.raises(ERROR, match=r"P_KorvidDecoderErrors:12:.* while decoding 'xarray'\.$"):
        V.loads((dumped[0][:1], [], dumped[2]), value.type(), DEFINITIONS)


def test_a_dumped_key_of_another_concept_is_refused():
    other = korvid.Definitions()
    other.create_concept(korvid.NameSpace(U("22222222-2222-3333-4444-555555555555"), "Zoo"), "Dog")
    dog = other.const().concepts()[0]
    dumped = V.dumps(V.create(korvid.TypeKey(dog), ID))
    with pytest.raises(ERROR, match="P_KorvidDecoderErrors:26:concept 'Zoo::Dog' is not a descendant of 'Demo::User' "
                                    "while decoding 'key.concept'.$"):
        V.loads(dumped, USER_KEY, other.const())


def element_refused(kind, path):
    return ERROR, r"P_KorvidDecoderErrors:0:expected type '%s', got 'str' while decoding '(.+\.)?%s'\.$" % (
        kind, re.escape(path))


# (type, a str, bytes or bytearray, the repr of the value or the error)
TEXT_SEQUENCES = [
    (korvid.TypeVec(T.UINT8, 3), b"abc", "(97, 98, 99)"),
    (korvid.TypeVec(T.UINT8, 3), bytearray(b"abc"), "(97, 98, 99)"),
    (korvid.TypeVec(T.UINT8, 3), "abc", element_refused("long", "vec.at(0)")),
    (korvid.TypeVec(T.FLOAT, 2), "ab", element_refused("float", "vec.at(0).float")),
    (korvid.TypeMat(T.UINT8, 2, 1), [b"a", b"b"], "[(97), (98)]"),
    (korvid.TypeMat(T.UINT8, 2, 1), "ab", element_refused("long", "mat.at(0,0)")),
    (korvid.TypeTuple([T.STRING, T.STRING]), "ab", "('a', 'b')"),
    (korvid.TypeVector(T.STRING), "ab", "['a', 'b']"),
    (korvid.TypeVector(T.STRING), "", "[]"),
    (korvid.TypeVector(T.UINT8), b"ab", "[97, 98]"),
    (korvid.TypeVector(T.INT32), "ab", element_refused("long", "vector.at(0).int32")),
    (korvid.TypeVector(korvid.TypeVector(T.STRING)), ["ab", "c"], "[['a', 'b'], ['c']]"),
    (korvid.TypeSet(T.STRING), "abca", "{'a', 'b', 'c'}"),
    (korvid.TypeSet(T.UINT8), bytearray(b"ba"), "{97, 98}"),
    (korvid.TypeXArray(T.STRING), "ab", "['a', 'b']"),
]


@pytest.mark.parametrize("way", CONVERSIONS)
@pytest.mark.parametrize("type_, given, expected", TEXT_SEQUENCES,
                         ids=["%s-%r" % (row[0].representation(), row[1]) for row in TEXT_SEQUENCES])
def test_texts_and_byte_strings_are_sequences(type_, given, expected, way):
    if way == "loads" and type_.type_code() == "xarray":
        pytest.skip("loads reads an xarray as its three parts")
    if isinstance(expected, str):
        assert repr(CONVERSIONS[way](type_, given)) == expected
    else:
        with pytest.raises(expected[0], match=expected[1]):
            CONVERSIONS[way](type_, given)


def test_a_text_inside_a_value_is_a_sequence_too():
    nested = korvid.TypeMap(T.STRING, korvid.TypeVector(T.STRING))
    assert V.create(nested, {"tags": "ab"}) == {"tags": ["a", "b"]}
    assert V.loads({"tags": "ab"}, nested, DEFINITIONS) == {"tags": ["a", "b"]}
    with pytest.raises(ERROR, match=r":0:expected type 'long', got 'str' while decoding 'create\.mat\.at\(1,0\)'\.$"):
        V.create(korvid.TypeMat(T.UINT8, 2, 2), [[1, 2], "ab"])


def missing_items(given):
    """What the interpreter raises for given.items()."""
    try:
        given.items()
    except AttributeError as error:
        return error
    raise AssertionError("%r has items()" % (given,))


@pytest.mark.parametrize("way", CONVERSIONS)
@pytest.mark.parametrize("given", [["a"], [("name", "x")], "ab", "", ("a", 1), b"ab"])
def test_a_sequence_for_a_structure_has_no_items(given, way):
    expected = missing_items(given)
    with pytest.raises(AttributeError) as caught:
        CONVERSIONS[way](ITEM, given)
    assert str(caught.value) == str(expected)


@pytest.mark.parametrize("way", CONVERSIONS)
@pytest.mark.parametrize("given", [5, {1, 2}, None])
def test_a_structure_refuses_what_is_no_mapping(given, way):
    if given is None and way != "loads":
        pytest.skip("None makes the default structure")
    with pytest.raises(ERROR, match=r":0:expected type 'mapping', got '%s' while decoding '(.+\.)?struct\('Demo::Item'\)'"
                                    % type(given).__name__):
        CONVERSIONS[way](ITEM, given)


@pytest.mark.parametrize("given", [["a"], "ab", ("a", 1)])
def test_a_sequence_is_no_map(given):
    with pytest.raises(ERROR, match=r"P_KorvidDecoderErrors:0:expected type 'dict', got '%s' while decoding 'create\.map'\.$"
                       % type(given).__name__):
        V.create(korvid.TypeMap(T.STRING, T.INT64), given)


class Fields:
    """A mapping of a class of its own: items() is what the decoder asks."""

    def __getitem__(self, key):
        return {"name": "x"}[key]

    def items(self):
        return [("name", "x")]


def test_a_mapping_class_is_a_structure():
    assert V.create(ITEM, Fields()) == V.create(ITEM, {"name": "x"})


BLUE = "blue"


def not_named(given):
    return r":P_KorvidDecoderErrors:22:expected enumeration named 'Demo::Color', got '%s' while decoding " \
           r"'%s'\.$" % (re.escape(given), re.escape("{root}.enum('Demo::Color')"))


def malformed(text):
    return r":P_KorvidDecoderErrors:20:malformed enumeration case '%s' while decoding 'enum\('Demo::Color'\)'\.$" % (
        re.escape(text))


def not_defined(case, path):
    return r":TypeErrors:33:the case %s is not defined for enum Demo::Color \[%s\]\.$" % (
        re.escape(case), re.escape(path))


# (given, what the constructor and create make of it, what loads makes of it)
ENUMERATION_TEXTS = [
    ("blue", BLUE, malformed("blue")),
    ("Demo::Color.blue", BLUE, BLUE),
    ("blue.", BLUE, malformed("blue.")),
    ("Demo::Color.blue.x", BLUE, malformed("Demo::Color.blue.x")),
    (2, BLUE, r":0:expected type 'str', got 'int' while decoding 'enum\('Demo::Color'\)'\.$"),
    (".blue", not_named(""), BLUE),
    ("..blue", not_named(""), malformed("..blue")),
    ("Color.blue", not_named("Color"), BLUE),
    ("Shade.blue", not_named("Shade"), BLUE),
    ("Color.blue.x", not_named("Color"), malformed("Color.blue.x")),
    ("", r":P_KorvidDecoderErrors:21:empty enumeration case while decoding '%s'\.$"
     % re.escape("{root}.enum('Demo::Color')"), malformed("")),
    ("purple", not_defined("purple", "{root}.enum('Demo::Color')"), malformed("purple")),
    (".purple", not_named(""), not_defined("purple", "enum('Demo::Color')")),
    ("Demo::Color.purple", not_defined("purple", "{root}.enum('Demo::Color')"),
     not_defined("purple", "enum('Demo::Color')")),
]

ROOTS = {"constructor": "P_Korvid_ValueEnumeration.tp_new", "create": "create"}


@pytest.mark.parametrize("way", CONVERSIONS)
@pytest.mark.parametrize("given, typed, deep", ENUMERATION_TEXTS, ids=[repr(row[0]) for row in ENUMERATION_TEXTS])
def test_enumeration_texts(given, typed, deep, way):
    expected = deep if way == "loads" else typed
    if expected == BLUE:
        value = CONVERSIONS[way](COLOR, given)
        assert (value.name(), value.index()) == ("blue", 2)
        return
    with pytest.raises(ERROR, match=expected.replace(re.escape("{root}"), re.escape(ROOTS.get(way, "")))) as caught:
        CONVERSIONS[way](COLOR, given)
    assert ("the case ." not in str(caught.value)), str(caught.value)


@pytest.mark.parametrize("other, equal", [
    ("blue", True), ("Demo::Color.blue", True), (2, True), (True, False), ("blue.", True),
    (".blue", False), ("Color.blue", False), ("Demo::Color..blue", False), ("green", False), ("purple", False),
    (3, False), (korvid.ValueEnumeration(COLOR, "blue"), True), (V.dumps(korvid.ValueEnumeration(COLOR, 2)), False),
])
def test_an_enumeration_value_equals_its_name_qualified_name_and_index(other, equal):
    blue = korvid.ValueEnumeration(COLOR, "blue")
    assert (blue == other) is equal and (blue != other) is not equal


class Ints(list):
    """A list of a class of its own: the deducer takes it item by item."""


def outcome(call):
    try:
        value = call()
    except Exception as error:  # the very error of either path is compared
        return type(error), str(error)
    return value.type(), repr(value), repr(V.dumps(value)), V.hexdigest(value)


@pytest.mark.parametrize("items", [
    [0, 1, -2**63, 2**63 - 1], [5] * 3, [1.5, -0.0, math.inf, math.nan], [True, False, True],
    [1, 2**63], [1, -2**63 - 1], [1, True], [1.0, 2], [True, 1], [1, "a"], [1, None], [1, 1.0, True],
])
def test_a_plain_list_deduces_as_item_by_item(items):
    assert outcome(lambda: V.deduce(items)) == outcome(lambda: V.deduce(Ints(items)))


def test_a_plain_list_at_the_nesting_bound():
    def nested(depth, innermost):
        data = innermost
        for _ in range(depth):
            data = [data]
        return data

    for depth in (254, 255, 256):
        for innermost in ([1, 2], Ints([1, 2]), ["a", "b"]):
            data = nested(depth, innermost)
            try:
                V.deduce(data)
                result = "deduced"
            except RecursionError as error:
                result = str(error)
            if innermost == ["a", "b"]:
                reference = result
            elif isinstance(innermost, Ints):
                plain = result
            else:
                fast = result
        assert fast == plain == reference, depth


N = 10**6
STRINGS = ["s%d" % (i % 1000) for i in range(N)]
MIXED = [i if i % 2 else float(i) for i in range(N)]
INTS = list(range(N))
TABLE = dict(zip(range(N // 10), range(N // 10)))


# Large values for the conversions the other way, made once for the rows
# that take them, each large enough to take some 0.5 s unstopped: vectors
# whose elements are all one any value (little memory, and a type and a
# value to write for each element), a structure holding one, and numbers.
def nested_vectors(depth):
    return T.DOUBLE if depth == 0 else korvid.TypeVector(nested_vectors(depth - 1))


ANY = V.create(T.ANY, V.create(nested_vectors(6), []))
ANYS = korvid.TypeVector(T.ANY)
CODECS = [korvid.Codec.STREAM_BINARY, korvid.Codec.STREAM_RAW, korvid.Codec.STREAM_TOKEN_BINARY]
WRITERS = {"StreamBinary": korvid.StreamBinaryWriter, "StreamRaw": korvid.StreamRawWriter,
           "StreamTokenBinary": korvid.StreamTokenBinaryWriter}


def box_registry():
    d = korvid.Definitions()
    box = korvid.TypeStructureDescriptor("Box")
    box.add_field("anys", ANYS)
    d.create_structure(NS, box)
    return d.const()


BOXES = box_registry()
BOX = BOXES.structures()[0]


@functools.cache
def anys(count):
    return V.create(ANYS, [ANY] * count)


@functools.cache
def box(count):
    return V.create(BOX, {"anys": anys(count)})


@functools.cache
def doubles(count):
    """Pack-sized: eight bytes an element."""
    return korvid.ValueVector(korvid.TypeVector(T.DOUBLE), [i / 8 for i in range(count)], pack_sized=True)


@functools.cache
def encoded(form, count):
    """anys(count) in a form that reads back: JSON text, BSON, or a codec's
    blob; doubles(count) as XML text."""
    if form == "json":
        return V.json_encode(anys(count))
    if form == "xml":
        return V.to_xml_string(doubles(count))
    if form == "bson":
        return V.bson_encode(box(count))
    return V.encode(anys(count), stream_codec_instancing=korvid.Codec.check(form))


def plain(conversion, *inputs):
    """A row whose conversion fills nothing the caller holds (its result is
    simply not returned), applied to `inputs`, each made before the timer
    starts."""
    return lambda folder: (functools.partial(conversion, *(make() for make in inputs)), None)


def written_into(kind, codec):
    """Value.write after a first small value, into a stream of `kind`; what
    the stream holds after the interruption must be that first value alone."""
    def prepared(folder):
        first = korvid.ValueInt16(7)
        if kind == "encoding":
            stream = codec.create_encoder()
            holds = lambda: stream.end_encoding().encoded()
        elif kind == "blob":
            sink = korvid.StreamWriterBlob()
            stream = WRITERS[codec.name()](sink.stream_raw_writing())
            holds = lambda: sink.blob().encoded()
        else:
            path = str(folder / "written")
            sink = korvid.StreamWriterFile(path)
            stream = WRITERS[codec.name()](sink.stream_raw_writing())

            def holds():
                sink.close()
                with open(path, "rb") as file:
                    return file.read()
        V.write(first, stream.stream_writing())
        expected = V.encode(first, stream_codec_instancing=codec).encoded()
        large = anys(4 * 10**6)
        return lambda: V.write(large, stream.stream_writing()), lambda: holds() == expected
    return prepared


# (name, prepared): prepared(folder) gives the conversion, and a test that
# what it was filling is as it was before (None for a conversion whose
# result is simply not returned).
LARGE_CONVERSIONS = [
    ("Value.deduce of a mixed list", plain(lambda: V.deduce(MIXED))),
    ("Value.deduce of ints", plain(lambda: V.deduce(INTS))),
    ("Value.deduce of a dict", plain(lambda: V.deduce(TABLE))),
    ("Value.create of a vector<string>", plain(lambda: V.create(korvid.TypeVector(T.STRING), STRINGS))),
    ("Value.create of a vector<int64>", plain(lambda: V.create(korvid.TypeVector(T.INT64), INTS))),
    ("Value.create of a vector<variant>",
     plain(lambda: V.create(korvid.TypeVector(korvid.TypeVariant([T.STRING, T.INT64])), STRINGS))),
    ("ValueVector, pack-sized", plain(lambda: korvid.ValueVector(korvid.TypeVector(T.INT64), INTS, pack_sized=True))),
    ("ValueSet", plain(lambda: korvid.ValueSet(korvid.TypeSet(T.STRING), STRINGS))),
    ("ValueMap", plain(lambda: korvid.ValueMap(korvid.TypeMap(T.INT64, T.INT64), TABLE))),
    ("Value.loads of a vector<string>", plain(lambda: V.loads(STRINGS, korvid.TypeVector(T.STRING), DEFINITIONS))),
    ("Value.dumps", plain(V.dumps, lambda: strings_value())),
    ("Value.dumps, json", plain(lambda value: V.dumps(value, json=True), lambda: strings_value())),
    ("ValueVec.to_tuple", plain(lambda vec: vec.to_tuple(), lambda: numbers_vec(3 * N))),
    ("Value.json_encode", plain(V.json_encode, lambda: anys(10**5))),
    ("Value.json_decode", plain(lambda text: V.json_decode(text, ANYS, DEFINITIONS), lambda: encoded("json", 10**5))),
    ("Value.bson_encode", plain(V.bson_encode, lambda: box(10**5))),
    ("Value.bson_decode", plain(lambda blob: V.bson_decode(blob, BOX, BOXES), lambda: encoded("bson", 2 * 10**5))),
    ("Value.to_xml_string", plain(V.to_xml_string, lambda: doubles(3 * N))),
    ("Value.from_xml_string",
     plain(lambda text: V.from_xml_string(text, korvid.TypeVector(T.DOUBLE), DEFINITIONS),
           lambda: encoded("xml", 2 * N))),
] + [
    row for codec in CODECS for row in [
        ("Value.encode, " + codec.name(),
         plain(lambda value, codec=codec: V.encode(value, stream_codec_instancing=codec), lambda: anys(4 * 10**6))),
        ("Value.decode, " + codec.name(),
         plain(lambda blob, codec=codec: V.decode(blob, ANYS, DEFINITIONS, stream_codec_instancing=codec),
               lambda codec=codec: encoded(codec.name(), 4 * 10**5))),
        ("Value.write into an encoding, " + codec.name(), written_into("encoding", codec)),
    ]
] + [
    ("Value.write into a writer on a blob", written_into("blob", korvid.Codec.STREAM_TOKEN_BINARY)),
    ("Value.write into a writer on a file", written_into("file", korvid.Codec.STREAM_BINARY)),
    ("Value.read",
     plain(lambda decoding: V.read(ANYS, decoding.stream_reading(), DEFINITIONS),
           lambda: korvid.Codec.STREAM_BINARY.create_decoder(encoded("StreamBinary", 4 * 10**5)))),
]


@functools.cache
def strings_value():
    return V.create(korvid.TypeVector(T.STRING), STRINGS)


@functools.cache
def numbers_vec(count):
    return V.create(korvid.TypeVec(T.DOUBLE, count), [i / 8 for i in range(count)])


@pytest.mark.parametrize("name, prepared", LARGE_CONVERSIONS, ids=[name for name, _ in LARGE_CONVERSIONS])
def test_ctrl_c_stops_a_large_conversion(name, prepared, tmp_path):
    conversion, unchanged = prepared(tmp_path)
    sentinel = STRINGS[0]
    held = sys.getrefcount(sentinel)
    # The signal comes after 0.03 s of this thread's processor time, a
    # while into the conversion (the shortest take some 0.01 s); one that
    # fires between two conversions only makes the wait shorter. The bound
    # is on the thread's processor time from the signal to the exception:
    # the work done after Ctrl-C, which other processes busy on the same
    # cores cannot stretch, as they stretch the time on the clock.
    timer = korvid_interrupt.SigintTimer(processor_time=True)
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        timer.start(0.03)
        deadline = time.monotonic() + 5
        with pytest.raises(KeyboardInterrupt):
            while time.monotonic() < deadline:
                conversion()
        caught = timer.now()
    finally:
        timer.close()
        signal.signal(signal.SIGINT, previous)
    # Some 0.02 s; more under the sanitizers, whose every allocation costs more.
    assert caught - timer.fires < korvid_interrupt.BOUND, (name, caught - timer.fires)
    assert sys.getrefcount(sentinel) == held
    assert unchanged is None or unchanged()


# Value.write encodes the value whole, then appends it: the bytes are those
# the stream's codec writes for it, after what the stream held.
@pytest.mark.parametrize("codec", CODECS, ids=[codec.name() for codec in CODECS])
def test_value_write_appends_the_encoding_of_its_codec(codec):
    numbers = V.create(korvid.TypeVector(T.INT64), list(range(100)))
    packed = V.decode(V.encode(numbers, stream_codec_instancing=codec), korvid.TypeVector(T.INT64), DEFINITIONS,
                      stream_codec_instancing=codec, pack_sized=True, encoded=False)
    values = [korvid.ValueInt16(7), numbers, packed, V.create(korvid.TypeMap(T.STRING, T.ANY), {"a": ANY}),
              anys(3)]
    encoding = codec.create_encoder()
    for value in values:
        V.write(value, encoding.stream_writing())
    expected = b"".join(V.encode(value, stream_codec_instancing=codec).encoded() for value in values)
    assert encoding.end_encoding().encoded() == expected


# Objects of the built-in classes take paths of their own (no value class is
# asked about them, a dict's pairs come from a copy); objects of subclasses
# take the plain ones. Both give the same values and refusals.

class Str(str):
    pass


class Int(int):
    pass


class Dict(dict):
    pass


def without_class_names(outcome_):
    text = repr(outcome_)
    for name in ("Str", "Int", "Dict"):
        text = text.replace("'%s'" % name, "'%s'" % name.lower())
    return text


@pytest.mark.parametrize("type_, plain, subclassed", [
    (ITEM, {"name": "a", "count": 2, "price": 2.5}, Dict(name=Str("a"), count=Int(2), price=2.5)),
    (ITEM, {"name": "a", "count": "x"}, Dict(name="a", count=Str("x"))),
    (ITEM, {"name": "a", "nope": 1}, Dict(name="a", nope=1)),
    (ITEM, {"name": "a", 5: 1}, Dict({"name": "a", 5: 1})),
    (korvid.TypeMap(T.STRING, T.INT64), {"a": 1, "b": 2}, Dict(a=1, b=2)),
    (korvid.TypeMap(T.STRING, T.INT64), {"a": 1, "b": 2.5}, Dict(a=1, b=2.5)),
    (korvid.TypeMap(T.INT64, T.STRING), {1: "a", "b": "c"}, Dict({1: "a", "b": "c"})),
    (korvid.TypeVector(T.INT64), [1, 2, 3], [Int(1), Int(2), Int(3)]),
    (korvid.TypeVector(T.STRING), ["a", 1], [Str("a"), Int(1)]),
    (T.INT64, 5, Int(5)),
    (T.STRING, 5, Int(5)),
])
def test_built_in_objects_convert_as_their_subclasses(type_, plain, subclassed):
    assert without_class_names(outcome(lambda: V.create(type_, plain))) == \
        without_class_names(outcome(lambda: V.create(type_, subclassed)))


@pytest.mark.parametrize("plain, subclassed", [
    ({"a": 1, "b": [1.5, "x"]}, Dict(a=1, b=[1.5, "x"])),
    ({1: "a", "b": None}, Dict({1: "a", "b": None})),
    ({}, Dict()),
])
def test_a_dict_deduces_as_its_subclass(plain, subclassed):
    assert outcome(lambda: V.deduce(plain)) == outcome(lambda: V.deduce(subclassed))


def test_a_dict_changed_while_it_converts_is_read_as_it_was():
    class Growing:
        """Adds an entry to the dict it sits in when it is asked its class."""

        def __init__(self, table):
            self.table = table

        @property
        def __class__(self):
            self.table["later"] = 1
            return Growing

    table = {"a": 1}
    table["b"] = Growing(table)
    with pytest.raises(ERROR, match="unhandled Python type 'Growing'"):
        V.deduce(table)
    assert "later" in table
