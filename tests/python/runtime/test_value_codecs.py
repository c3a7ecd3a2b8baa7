"""The value codecs that read against a registry: decode, json_decode,
from_xml_string and loads, with the fixture registry of korvid_testing."""
import struct

import pytest

import korvid
import korvid_testing as t

V = korvid.Value
T = korvid.Type
E = ("enum", "E", ["a", "b"])


@pytest.mark.parametrize("value, type_, native", [
    (korvid.ValueString("h\u00e9"), T.STRING, "h\u00e9"),
    (korvid.ValueInt16(-3), T.INT16, -3),
    (korvid.ValueDouble(0.25), T.DOUBLE, 0.25),
    (korvid.ValueBool(True), T.BOOL, True),
    (korvid.ValueVoid(), T.VOID, None),
])
def test_round_trips_by_encoded(value, type_, native):
    d = t.definitions()
    blob = V.encode(value)
    for decoded in (V.decode(blob, type_, d), V.json_decode(V.json_encode(value), type_, d),
                    V.from_xml_string(V.to_xml_string(value), type_, d), V.loads(V.dumps(value), type_, d)):
        assert decoded == value
    assert V.decode(blob, type_, d) == native if native is not None else V.decode(blob, type_, d) is None
    assert type(V.decode(blob, type_, d)) is type(native)
    for wrapped in (V.decode(blob, type_, d, encoded=False), V.json_decode(V.json_encode(value), type_, d, encoded=False),
                    V.from_xml_string(V.to_xml_string(value), type_, d, encoded=False), V.loads(V.dumps(value), type_, d)):
        assert type(wrapped) is type(value) and wrapped == value


def test_kinds_without_native_form_stay_wrapped():
    d = t.definitions()
    e = t.type(E)
    for value, type_ in ((korvid.ValueEnumeration(e, "b"), e), (korvid.ValueBlob(b"xy"), T.BLOB),
                         (korvid.ValueUUId.create(), T.UUID)):
        decoded = V.decode(V.encode(value), type_, d)
        assert type(decoded) is type(value) and decoded == value
        assert V.json_decode(V.json_encode(value), type_, d) == value


@pytest.mark.parametrize("call, message", [
    (lambda d: V.decode(korvid.ValueBlob(b"\x01"), T.INT32, d), r":StreamErrors:2:Prematurely reached the end"),
    (lambda d: V.json_decode("{", T.INT32, d), r":JsonValueDecoderErrors:11:malformed document"),
    (lambda d: V.from_xml_string("<int8>", T.INT8, d), ":XmlValueDecoderErrors:"),
    (lambda d: V.loads("x", T.INT8, d), r":P_KorvidDecoderErrors:0:expected type 'long', got 'str'"),
])
def test_malformed_input(call, message):
    with pytest.raises(korvid.KorvidError, match=message):
        call(t.definitions())


@pytest.mark.parametrize("value, type_", [
    (korvid.ValueDouble(5e-324), T.DOUBLE),
    (korvid.ValueDouble(1e-310), T.DOUBLE),
    (korvid.ValueDouble(-2.2250738585072009e-308), T.DOUBLE),
    (korvid.ValueFloat(struct.unpack("<f", b"\x01\x00\x00\x00")[0]), T.FLOAT),
])
def test_subnormal_reals_round_trip_through_xml(value, type_):
    d = t.definitions()
    assert V.from_xml_string(V.to_xml_string(value), type_, d) == value


def test_reals_that_underflow_to_zero_are_refused():
    with pytest.raises(korvid.KorvidError, match=r":NumericParserErrors:2:1e-400 is not in a real \[\$\]"):
        V.from_xml_string("<double>1e-400</double>", T.DOUBLE, t.definitions())


# An optional<string> holding an int32: no encoder writes it, and a stream
# written to is left as it was.
def test_a_member_of_another_type_than_declared_is_refused():
    bad = t.unchecked_optional(("optional", T.STRING), korvid.ValueInt32(3))
    refusal = r":TypeErrors:110:expected string, got int32 at \$ \["
    for encode in (V.encode, V.json_encode, V.to_xml_string):
        with pytest.raises(korvid.KorvidError, match=refusal):
            encode(bad)
    sink = korvid.StreamWriterBlob()
    writing = korvid.StreamBinaryWriter(sink.stream_raw_writing()).stream_writing()
    V.write(korvid.ValueString("ab"), writing)
    with pytest.raises(korvid.KorvidError, match=refusal):
        V.write(bad, writing)
    assert sink.blob().encoded() == V.encode(korvid.ValueString("ab")).encoded()


def test_argument_checks():
    d = t.definitions()
    for call in (lambda: V.decode(V.encode(korvid.ValueInt8(1)), 5, d), lambda: V.json_decode("1", None, d),
                 lambda: V.loads(1, 5, d)):
        with pytest.raises(RuntimeError, match="^the type must be a Korvid type, not "):
            call()
    with pytest.raises(ValueError):
        V.json_decode("1\0", T.INT8, d)
    with pytest.raises(TypeError):
        V.decode(V.encode(korvid.ValueInt8(1)), T.INT8, d, False)  # the flags are keyword-only


@pytest.mark.parametrize("writer, reader", [(korvid.StreamBinaryWriter, korvid.StreamBinaryReader),
                                            (korvid.StreamTokenBinaryWriter, korvid.StreamTokenBinaryReader)])
def test_write_then_read(writer, reader):
    d = t.definitions()
    sink = korvid.StreamWriterBlob()
    writing = writer(sink.stream_raw_writing()).stream_writing()
    assert V.write(korvid.ValueString("ab"), writing) is None
    V.write(value=korvid.ValueInt16(-2), stream_writing=writing)
    reading = reader(korvid.StreamReaderBlob(sink.blob()).stream_raw_reading()).stream_reading()
    first = V.read(T.STRING, reading, d)
    second = V.read(type=T.INT16, stream_reading=reading, definitions=d)
    assert type(first) is korvid.ValueString and first == "ab"  # always the binding object
    assert type(second) is korvid.ValueInt16 and second == -2
    with pytest.raises(korvid.KorvidError, match=r":StreamErrors:2:Prematurely reached the end of the stream"):
        V.read(T.INT16, reading, d)
    with pytest.raises(TypeError):
        V.read(T.INT16, writing, d)  # a writer is no korvid.StreamReading
    with pytest.raises(TypeError):
        V.write(korvid.ValueInt8(1), sink)  # nor the blob writer itself
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
        V.write(1, writing)


def test_encode_and_decode_with_a_chosen_codec():
    d = t.definitions()
    vector = korvid.ValueVector(korvid.TypeVector(T.INT16), [1, -2])
    binary, token = t.codec("StreamBinary"), t.codec("StreamTokenBinary")
    plain = V.encode(vector)
    assert V.encode(vector, stream_codec_instancing=binary).encoded() == plain.encoded()
    tokens = V.encode(vector, stream_codec_instancing=token)
    assert tokens.encoded() != plain.encoded()
    assert V.decode(tokens, vector.type(), d, stream_codec_instancing=token, encoded=False) == vector
    # Without the codec the token bytes are read as the binary codec's.
    with pytest.raises(korvid.KorvidError):
        V.decode(tokens, vector.type(), d)
    with pytest.raises(TypeError):
        V.decode(plain, vector.type(), d, stream_codec_instancing=None)


def test_decode_keeps_sized_elements_packed_when_asked():
    d = t.definitions()
    vector = korvid.ValueVector(korvid.TypeVector(T.DOUBLE), [0.5, -1.0])
    blob = V.encode(vector)
    packed = V.decode(blob, vector.type(), d, pack_sized=True)
    assert type(packed) is korvid.ValueVector and packed.is_pack_sized() and packed == vector
    assert not V.decode(blob, vector.type(), d, encoded=False).is_pack_sized()


def _same_reads(vector):
    # Indexing, iteration and at() read each element alike, to the bit.
    def key(item):
        return (type(item), struct.pack("<d", item) if type(item) is float else repr(item))

    by_index = [key(vector[i]) for i in range(len(vector))]
    assert [key(item) for item in vector] == by_index
    assert [key(vector.at(i)) for i in range(len(vector))] == by_index
    return by_index


@pytest.mark.parametrize("element, payload", [
    # a negative NaN, a signalling NaN and minus zero
    (T.DOUBLE, "000000000000f8ff" "010000000000f07f" "0000000000000080"),
    (T.FLOAT, "0000c0ff" "0100807f" "00000080"),
    # bytes of bools that no encoder writes
    (T.BOOL, "02" "01" "00"),
])
@pytest.mark.parametrize("codec_name", ["StreamBinary", "StreamTokenBinary"])
def test_packed_elements_read_as_their_values(element, payload, codec_name):
    d = t.definitions()
    codec = t.codec(codec_name)
    elements = bytes.fromhex(payload)
    if codec_name == "StreamTokenBinary":  # each element after the token of its kind
        token = bytes(V.encode(V.create(element), stream_codec_instancing=codec))[:1]
        width = len(elements) // 3
        elements = b"".join(token + elements[i * width:(i + 1) * width] for i in range(3))
    count = bytes(V.encode(korvid.ValueUInt64(3), stream_codec_instancing=codec))
    blob = korvid.ValueBlob(count + elements)
    vector_type = korvid.TypeVector(element)
    packed = V.decode(blob, vector_type, d, encoded=False, pack_sized=True, stream_codec_instancing=codec)
    generic = V.decode(blob, vector_type, d, encoded=False, stream_codec_instancing=codec)
    assert packed.is_pack_sized() and not generic.is_pack_sized()
    assert _same_reads(packed) == _same_reads(generic)
