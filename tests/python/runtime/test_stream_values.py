"""The stream classes that need a codec object (korvid_testing's, until
korvid.Codec exists): encodings and decodings, every typed write and read of
the three codecs against the bytes the runtime codecs write, vec reads and
writes, identifiers, shared-memory sources and sinks, lifetimes, sizers, and
the counts that must not turn into huge allocations. Values are the module's
own classes; korvid.SharedMemory is korvid_testing's stand-in until its
binding file exists."""
import os
import struct

import pytest

import korvid
import korvid_testing as t

t.install_stand_ins()

T = korvid.Type
CODECS = ["StreamBinary", "StreamRaw", "StreamTokenBinary"]
UUID = "123e4567-e89b-12d3-a456-426614174000"
DIGEST = "0123456789abcdef0123456789abcdef01234567"


def blob(data):
    return korvid.ValueBlob(data)


def data(value):
    """A blob's bytes, a vec's type and components, else the value's text."""
    if isinstance(value, korvid.ValueBlob):
        return value.encoded()
    if isinstance(value, korvid.ValueVec):
        return str(value.type()), value.to_tuple()
    return value.representation()


def uuid():
    return korvid.ValueUUId(UUID)


def blob_id():
    return korvid.ValueBlobId.try_parse(DIGEST)


def commit_id():
    return korvid.ValueCommitId(DIGEST)


def vec(values, element, size):
    return korvid.ValueVec(korvid.TypeVec(element, size), values)


# (kind, value): what the runtime encoder writes and the binding writes
# through the method of that kind; identifiers are value objects.
ITEMS = [
    ("bool", True), ("bool", False), ("uint8", 255), ("uint16", 65535), ("uint32", 2**32 - 1),
    ("uint64", 2**64 - 1), ("int8", -128), ("int16", -32768), ("int32", -2**31), ("int64", -2**63),
    ("float", 0.1), ("double", -2.5), ("string", "h\u00e9"), ("string", ""), ("blob", b"\x00\x01\xff"),
    ("blob", b""), ("blob_id", None), ("commit_id", None), ("uuid", None),
    ("uint8s", [1, 255]), ("uint16s", [2, 65535]), ("uint32s", [3]), ("uint64s", [2**64 - 1, 0]),
    ("int8s", [-1]), ("int16s", [-2, 2]), ("int32s", [-3]), ("int64s", [-2**63]), ("floats", [0.5, 1e10]),
    ("doubles", [1.0, -0.0, 2.5]), ("doubles", []),
]
MAKERS = {"blob_id": blob_id, "commit_id": commit_id, "uuid": uuid}


def items():
    return [(kind, MAKERS[kind]() if kind in MAKERS else value) for kind, value in ITEMS]


def write_all(writer, listed):
    for kind, value in listed:
        method = getattr(writer, "write_" + kind)
        if kind.endswith("s") and kind != "string":
            method(value, len(value))
        elif kind == "blob":
            method(blob(value))
        else:
            method(value)


def read_all(reader, listed):
    for kind, value in listed:
        method = getattr(reader, "read_" + kind)
        if kind.endswith("s") and kind != "string":
            vec = method(len(value))
            assert type(vec).__name__ == "ValueVec"
            representation, got = data(vec)
            assert representation == "vec<%s, %d>" % (kind[:-1], len(value))
            expected = [struct.unpack("<f", struct.pack("<f", v))[0] for v in value] if kind == "floats" else value
            assert list(got) == expected
        elif kind == "blob":
            got = method()
            assert type(got).__name__ == "ValueBlob" and data(got) == value
        elif kind in MAKERS:
            got = method()
            assert type(got).__name__ == {"blob_id": "ValueBlobId", "commit_id": "ValueCommitId",
                                          "uuid": "ValueUUId"}[kind]
            assert data(got) == data(value)
        elif kind == "float":
            assert method() == struct.unpack("<f", struct.pack("<f", value))[0]
        else:
            got = method()
            assert got == value and type(got) is type(value)


@pytest.mark.parametrize("name", CODECS)
def test_encoding_and_decoding_match_the_runtime_codec(name):
    listed = items()
    expected = t.codec_bytes(name, listed)
    codec = t.codec(name)
    encoding = codec.create_encoder()
    write_all(encoding, listed[:5])
    write_all(encoding.stream_writing(), listed[5:])
    assert data(encoding.end_encoding()) == expected
    decoding = codec.create_decoder(blob(expected))
    read_all(decoding, listed[:7])
    read_all(decoding.stream_reading(), listed[7:])
    assert not decoding.has_more() and decoding.remaining() == 0 and decoding.offset() == len(expected)


CODEC_CLASSES = {"StreamBinary": (korvid.StreamBinaryWriter, korvid.StreamBinaryReader),
                 "StreamRaw": (korvid.StreamRawWriter, korvid.StreamRawReader),
                 "StreamTokenBinary": (korvid.StreamTokenBinaryWriter, korvid.StreamTokenBinaryReader)}


@pytest.mark.parametrize("name", CODECS)
def test_codec_writers_and_readers_match_the_runtime_codec(name):
    listed = items()
    expected = t.codec_bytes(name, listed)
    writer_class, reader_class = CODEC_CLASSES[name]
    sink = korvid.StreamWriterBlob()
    writer = writer_class(sink.stream_raw_writing())
    write_all(writer, listed[:10])
    write_all(writer.stream_writing(), listed[10:])
    assert data(sink.blob()) == expected
    source = korvid.StreamReaderBlob(sink.blob())
    reader = reader_class(source.stream_raw_reading())
    read_all(reader, listed[:10])
    read_all(reader.stream_reading(), listed[10:])
    assert reader.remaining() == 0 and source.offset() == len(expected)


def test_codecs():
    for name in CODECS:
        codec = t.codec(name)
        assert codec.name() == repr(codec) == str(codec) == name
    first, second = t.codec("StreamBinary"), t.codec("StreamBinary")
    assert first != second
    one, two = first.create_encoder(), second.create_encoder()
    one.write_uint8(1)
    assert data(two.end_encoding()) == b"" and data(one.end_encoding()) == b"\x01"
    with pytest.raises(TypeError):
        first.create_decoder(b"\x01")
    with pytest.raises(TypeError):
        first.create_decoder()
    decoding = first.create_decoder(blob=blob(b"\x07"))
    assert decoding.read_uint8() == 7


@pytest.mark.parametrize("name", CODECS)
def test_empty_decoding(name):
    decoding = t.codec(name).create_decoder(blob(b""))
    assert (decoding.offset(), decoding.remaining(), decoding.has_more()) == (0, 0, False)
    for method in ("read_bool", "read_uint8", "read_int64", "read_double", "read_string", "read_blob",
                   "read_uuid", "read_blob_id", "read_commit_id"):
        with pytest.raises(korvid.KorvidError, match=r"StreamErrors:2:Prematurely reached the end of the stream \["):
            getattr(decoding, method)()


def test_decoding_position_blob_and_lifetime():
    codec = t.codec("StreamBinary")
    source = blob(struct.pack("<iq", -7, 9))
    decoding = codec.create_decoder(source)
    reading = decoding.stream_reading()
    assert reading.read_int32() == -7 and decoding.offset() == 4 and reading.remaining() == 8
    first, again = decoding.blob(), decoding.blob()
    assert type(first) is korvid.ValueBlob and first == source
    assert first is not again and t.same_value(first, source) and t.same_value(again, source)
    # A blob source hands back the very blob too.
    assert t.same_value(korvid.StreamReaderBlob(source).blob(), source)
    del source, first, again
    assert decoding.read_int64() == 9 and not decoding.has_more()
    decoding.rewind()
    assert decoding.offset() == 0 and decoding.remaining() == 12
    assert reading.read_int32() == -7
    del decoding
    assert reading.read_int64() == 9


def test_read_string_of_bad_utf8_consumes_it():
    decoding = t.codec("StreamBinary").create_decoder(blob(struct.pack("<Q", 2) + b"\xff\xfe\x05"))
    with pytest.raises(UnicodeDecodeError):
        decoding.read_string()
    assert decoding.offset() == 10 and decoding.read_uint8() == 5


def test_vec_reads():
    codec = t.codec("StreamBinary")
    decoding = codec.create_decoder(blob(struct.pack("<3d", 1, 2, 3)))
    assert data(decoding.read_doubles(size=2)) == ("vec<double, 2>", (1.0, 2.0))
    with pytest.raises(korvid.KorvidError, match=r"\[readDouble\]\."):
        decoding.read_doubles(2)           # the whole element before the missing one is consumed
    assert decoding.offset() == 24
    assert data(decoding.read_uint8s(0)) == ("vec<uint8, 0>", ())
    for wrong in ((), ("2",), (1, 2), (2.0,)):
        with pytest.raises(TypeError):
            decoding.read_doubles(*wrong)
    raw = t.codec("StreamRaw").create_decoder(blob(struct.pack("<3d", 1, 2, 3)))
    raw.read_double()
    with pytest.raises(korvid.KorvidError, match=r"\[_checkEOS\]\."):
        raw.read_doubles(3)                # the raw decoder consumes nothing
    assert raw.offset() == 8
    raw.read_doubles(2)
    assert data(raw.read_uint8s(0)) == ("vec<uint8, 0>", ()) and raw.offset() == 24   # at the end too
    token = t.codec("StreamTokenBinary")
    encoding = token.create_encoder()
    encoding.write_uint16s([1, 2, 3], 3)
    written = encoding.end_encoding()
    with pytest.raises(korvid.KorvidError, match="count == size"):
        token.create_decoder(written).read_uint16s(2)
    assert data(token.create_decoder(written).read_uint16s(3)) == ("vec<uint16, 3>", (1, 2, 3))


# Counts far beyond what the bytes hold end in the stream's own error, with
# no storage of that size.
@pytest.mark.parametrize("size", [2**64 - 1, 2**62, 10**15])
@pytest.mark.parametrize("name,text,consumed", [
    ("StreamBinary", r"StreamErrors:2:Prematurely reached the end of the stream \[readDouble\]\.", 16),
    ("StreamRaw", r"StreamErrors:2:Prematurely reached the end of the stream \[_checkEOS\]\.", 0),
])
def test_huge_vec_reads_end_in_premature_end(size, name, text, consumed):
    decoding = t.codec(name).create_decoder(blob(struct.pack("<2d", 1, 2) + b"\x01"))
    with pytest.raises(korvid.KorvidError, match=text):
        decoding.read_doubles(size)
    assert decoding.offset() == consumed
    source = korvid.StreamReaderBlob(blob(b"\x01\x02\x03"))
    reader = korvid.StreamBinaryReader(source.stream_raw_reading())
    with pytest.raises(korvid.KorvidError, match=r"StreamErrors:2:Prematurely reached the end of the stream"):
        reader.read_uint16s(size)
    assert source.offset() == 2


@pytest.mark.parametrize("size", [2**64 - 1, 10**15])
def test_huge_vec_reads_of_token_streams_fail(size):
    token = t.codec("StreamTokenBinary")
    encoding = token.create_encoder()
    encoding.write_doubles([1.0, 2.0], 2)
    with pytest.raises(korvid.KorvidError, match="count == size|Prematurely reached the end"):
        token.create_decoder(encoding.end_encoding()).read_doubles(size)


def test_vec_writes_of_values():
    codec = t.codec("StreamBinary")
    encoding = codec.create_encoder()
    value = vec([1, 2], korvid.TypeDouble(), 2)
    encoding.write_doubles(value, 2)
    encoding.write_uint8s(vec([5], korvid.TypeUInt8(), 1), size=1)
    with pytest.raises(korvid.KorvidError, match=r"TypeErrors:110:expected vec<double, 3>, got vec<double, 2> "
                                                 r"\[checkValue\]\."):
        encoding.write_doubles(value, 3)
    with pytest.raises(korvid.KorvidError, match=r"expected vec<float, 2>, got vec<double, 2>"):
        encoding.write_floats(value, 2)
    encoding.write_doubles([korvid.ValueDouble(0.5), 1], 2)   # items through the checker
    assert data(encoding.end_encoding()) == struct.pack("<2dB2d", 1, 2, 5, 0.5, 1)


def test_value_objects_in_scalar_writes():
    encoding = t.codec("StreamBinary").create_encoder()
    encoding.write_int16(korvid.ValueInt16(-3))
    encoding.write_bool(korvid.ValueBool(True))
    encoding.write_string(korvid.ValueString("ab"))
    with pytest.raises(korvid.KorvidError, match="expected type 'long', got 'korvid.ValueInt16'"):
        encoding.write_int32(korvid.ValueInt16(-3))
    for method in ("write_uuid", "write_blob_id", "write_commit_id", "write_blob"):
        with pytest.raises(TypeError):
            getattr(encoding, method)(UUID)
    with pytest.raises(TypeError):
        encoding.write_uuid(blob_id())
    encoding.write_uuid(value=uuid())
    assert data(encoding.end_encoding()) == (struct.pack("<h?Q", -3, True, 2) + b"ab"
                                             + bytes.fromhex(UUID.replace("-", "")))


@pytest.mark.parametrize("name", CODECS)
def test_ended_encoding(name):
    encoding = t.codec(name).create_encoder()
    writing = encoding.stream_writing()
    assert not encoding.is_ended()
    assert data(encoding.end_encoding()) == b"" and encoding.is_ended()
    with pytest.raises(korvid.KorvidError, match=r"StreamErrors:1:Stream is ended \[endEncoding\]\."):
        encoding.end_encoding()
    for target in (encoding, writing):
        with pytest.raises(korvid.KorvidError, match=r"StreamErrors:1:Stream is ended \[writeBool\]\."):
            target.write_bool(True)
    if name == "StreamBinary":
        encoding.write_uint8s([], 0)   # the binary encoder checks per element
    else:
        with pytest.raises(korvid.KorvidError, match=r"Stream is ended \[writeUInt8s\]\."):
            encoding.write_uint8s([], 0)


def test_value_and_type_take_the_interfaces_of_encodings_decodings_and_sizers():
    codec = t.codec("StreamTokenBinary")
    encoding = codec.create_encoder()
    decoding = codec.create_decoder(blob(b"\x06\x03\x00"))
    refused = [(korvid.Value.write, (korvid.ValueInt16(3), encoding)), (korvid.Type.write, (korvid.Type.INT16, encoding)),
               (korvid.Value.read, (korvid.Type.INT16, decoding, None)), (korvid.Type.read, (decoding, None)),
               (korvid.Type.size_of, (korvid.Type.INT16, codec))]
    for function, arguments in refused:
        with pytest.raises(TypeError, match=r"must be korvid\.Stream(Writing|Reading|Sizing), not korvid\.Stream"):
            function(*arguments)
    korvid.Value.write(korvid.ValueInt16(3), encoding.stream_writing())
    encoding.write_int16(3)
    assert data(encoding.end_encoding()) == b"\x06\x03\x00" * 2   # what the function wrote is in the blob
    assert decoding.offset() == 0
    for wrong in (korvid.ValueUUId(UUID), vec([1, 2], korvid.TypeUInt8(), 2), korvid.ValueString("ab")):
        with pytest.raises(TypeError, match="must be korvid.ValueBlob, not "):
            codec.create_decoder(wrong)
    sizer = codec.create_sizer()
    assert korvid.Type.size_of(korvid.TypeVec(korvid.TypeDouble(), 3), sizer) == sizer.size_of_doubles(3)


SIZES = {  # scalar sizes of the binary and raw codecs; token-binary adds 1
    "bool": 1, "uint8": 1, "uint16": 2, "uint32": 4, "uint64": 8, "int8": 1, "int16": 2, "int32": 4, "int64": 8,
    "float": 4, "double": 8, "blob_id": 20, "commit_id": 20, "uuid": 16,
}


@pytest.mark.parametrize("name,extra,framing", [("StreamBinary", 0, 0), ("StreamRaw", 0, 0),
                                                ("StreamTokenBinary", 1, 11)])
def test_sizers(name, extra, framing):
    sizer = t.codec(name).create_sizer()
    for kind, size in SIZES.items():
        assert getattr(sizer, "size_of_" + kind)() == size + extra
        if kind not in ("bool", "blob_id", "commit_id", "uuid"):
            array = getattr(sizer, "size_of_" + kind + "s")
            assert array(0) == framing and array(size=3) == 3 * size + framing
            # The largest count whose bytes fit, and the first that does not.
            largest = (2**64 - 1 - framing) // size
            assert array(largest) == largest * size + framing
            with pytest.raises(OverflowError):
                array(largest + 1)
    for count in (-1, 2**64, 2**64 + 3):
        with pytest.raises(OverflowError):
            sizer.size_of_doubles(count)
    with pytest.raises(TypeError):
        sizer.size_of_doubles(1.0)
    encoding = t.codec(name).create_encoder()
    encoding.write_doubles([1, 2, 3], 3)
    assert len(data(encoding.end_encoding())) == sizer.size_of_doubles(3)


REGION = "/korvid-test-%d" % os.getpid()


@pytest.fixture
def region():
    t.unlink_shared_memory(REGION)
    yield t.shared_memory(REGION, 8)
    t.unlink_shared_memory(REGION)


def test_shared_memory_sink_and_source(region):
    sink = korvid.StreamWriterSharedMemory(region)
    writer = korvid.StreamBinaryWriter(sink.stream_raw_writing())
    writer.write_uint32(7)
    writer.write_uint16(8)
    with pytest.raises(korvid.KorvidError, match=r"Prematurely reached the end of the stream \[write\]\."):
        writer.write_uint32(9)
    assert sink.offset() == 6              # nothing of the refused value went in
    writer.write_uint16(10)                # a value that fits still goes in
    assert sink.offset() == 8
    with pytest.raises(korvid.KorvidError, match=r"\[write\]"):
        writer.write_bool(True)
    sink.rewind()
    assert sink.offset() == 0
    writer.write_uint8(0xff)               # overwrites the first byte only
    source = korvid.StreamReaderSharedMemory(shared_memory=region)
    reader = korvid.StreamBinaryReader(source.stream_raw_reading())
    assert source.size() == 8 and reader.remaining() == 8
    assert reader.read_uint32() == 0xff and reader.read_uint16() == 8 and reader.read_uint16() == 10
    with pytest.raises(korvid.KorvidError, match=r"Prematurely reached the end of the stream \[read\]\."):
        reader.read_uint8()
    source.rewind()
    assert source.offset() == 0 and reader.read_uint8() == 0xff


def test_shared_memory_outlives_its_python_object():
    t.unlink_shared_memory(REGION)
    memory = t.shared_memory(REGION, 8)
    t.unlink_shared_memory(REGION)
    sink = korvid.StreamWriterSharedMemory(memory)
    source = korvid.StreamReaderSharedMemory(memory)
    writer = korvid.StreamRawWriter(sink.stream_raw_writing())
    del memory, sink                       # the region stays mapped
    writer.write_int64(-5)
    assert korvid.StreamRawReader(source.stream_raw_reading()).read_int64() == -5
