"""The value codecs that read against a registry: decode, json_decode,
from_xml_string and loads, with the fixture registry of korvid_testing."""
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
