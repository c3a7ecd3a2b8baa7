"""The stream classes over files and blobs: typed writes and reads in the
three layouts against the bytes they must give, with plain Python objects and
with the module's value classes, the converters' refusals, sources and sinks,
shared positions and lifetimes, the stream arguments of Value and Type, the
class table and every method docstring. (Encodings, decodings and sizers need
a codec object: tests/python/runtime/test_stream_values.py.)"""
import math
import os
import struct

import pytest

import korvid

READERS = {"binary": korvid.StreamBinaryReader, "raw": korvid.StreamRawReader,
           "token": korvid.StreamTokenBinaryReader}
WRITERS = {"binary": korvid.StreamBinaryWriter, "raw": korvid.StreamRawWriter,
           "token": korvid.StreamTokenBinaryWriter}
TOKENS = {"bool": 0, "uint8": 1, "uint16": 2, "uint32": 3, "uint64": 4, "int8": 5, "int16": 6, "int32": 7,
          "int64": 8, "float": 9, "double": 10, "blob_id": 11, "commit_id": 12, "uuid": 13, "string": 14,
          "blob": 15}
FORMATS = {"bool": "?", "uint8": "B", "uint16": "H", "uint32": "I", "uint64": "Q", "int8": "b", "int16": "h",
           "int32": "i", "int64": "q", "float": "f", "double": "d"}
PREMATURE = "Prematurely reached the end of the stream [{}]."


def expected_scalar(codec, kind, value):
    if kind == "string":
        data = value.encode()
        body = struct.pack("<Q", len(data)) + data
    else:
        body = struct.pack("<" + FORMATS[kind], value)
    return (bytes([TOKENS[kind]]) if codec == "token" else b"") + body


def expected_array(codec, kind, values):
    body = struct.pack("<%d%s" % (len(values), FORMATS[kind]), *values)
    if codec != "token":
        return body
    return bytes([16, TOKENS[kind], TOKENS["uint64"]]) + struct.pack("<Q", len(values)) + body


class FileStream:
    """A file sink with a codec writer over it; then a file source with a
    codec reader over what was written."""

    def __init__(self, tmp_path, codec):
        self.path = str(tmp_path / "stream.bin")
        self.codec = codec
        self.sink = korvid.StreamWriterFile(self.path)
        self.writer = WRITERS[codec](self.sink.stream_raw_writing())

    def written(self):
        self.sink.close()
        with open(self.path, "rb") as f:
            return f.read()

    def reader(self):
        self.written()
        self.source = korvid.StreamReaderFile(self.path)
        return READERS[self.codec](self.source.stream_raw_reading())


class BlobStream:
    """A blob sink with a codec writer over it; then a blob source with a
    codec reader over the blob written."""

    def __init__(self, codec):
        self.codec = codec
        self.sink = korvid.StreamWriterBlob()
        self.writer = WRITERS[codec](self.sink.stream_raw_writing())

    def written(self):
        return self.sink.blob().encoded()

    def reader(self):
        self.source = korvid.StreamReaderBlob(self.sink.blob())
        return READERS[self.codec](self.source.stream_raw_reading())


UUID = "123e4567-e89b-12d3-a456-426614174000"
DIGEST = "0123456789abcdef0123456789abcdef01234567"
ELEMENTS = {"uint8": korvid.TypeUInt8, "uint16": korvid.TypeUInt16, "uint32": korvid.TypeUInt32,
            "uint64": korvid.TypeUInt64, "int8": korvid.TypeInt8, "int16": korvid.TypeInt16,
            "int32": korvid.TypeInt32, "int64": korvid.TypeInt64, "float": korvid.TypeFloat,
            "double": korvid.TypeDouble}


def vec(kind, values):
    return korvid.ValueVec(korvid.TypeVec(ELEMENTS[kind](), len(values)), values)


# (method kind, value) of the scalar writes, limits and odd values included.
SCALARS = [
    ("bool", True), ("bool", False), ("uint8", 255), ("uint16", 65535), ("uint32", 2**32 - 1),
    ("uint64", 2**64 - 1), ("int8", -128), ("int16", -32768), ("int32", -2**31), ("int64", -2**63),
    ("int64", 2**63 - 1), ("double", -0.0), ("double", 1e308), ("float", 1.5), ("string", ""),
    ("string", "h\u00e9\u20ac\U0001F600"),
]


@pytest.mark.parametrize("codec", ["binary", "raw", "token"])
def test_scalar_writes_and_reads_give_the_layout_bytes(tmp_path, codec):
    stream = FileStream(tmp_path, codec)
    for kind, value in SCALARS:
        getattr(stream.writer, "write_" + kind)(value)
    assert stream.written() == b"".join(expected_scalar(codec, kind, value) for kind, value in SCALARS)
    reader = stream.reader()
    for kind, value in SCALARS:
        got = getattr(reader, "read_" + kind)()
        assert got == value and type(got) is type(value)
    assert reader.remaining() == 0
    with pytest.raises(korvid.KorvidError, match=r"StreamErrors:2:Prematurely reached the end of the stream \[read"):
        reader.read_bool()


@pytest.mark.parametrize("codec", ["binary", "raw", "token"])
def test_array_writes_give_the_layout_bytes(tmp_path, codec):
    arrays = [("uint8", [0, 255]), ("uint16", [1, 65535]), ("uint32", [7]), ("uint64", [2**64 - 1]),
              ("int8", [-128, 127]), ("int16", [-2]), ("int32", [-3, 3]), ("int64", [-2**63]),
              ("float", [0.5, -2.0]), ("double", [1.0, 2.5, -0.0]), ("uint8", [])]
    stream = FileStream(tmp_path, codec)
    for kind, values in arrays:
        getattr(stream.writer, "write_" + kind + "s")(values, len(values))
    assert stream.written() == b"".join(expected_array(codec, kind, values) for kind, values in arrays)


def test_conversions_of_plain_numbers(tmp_path):
    stream = FileStream(tmp_path, "binary")
    w = stream.writer
    w.write_uint8(True)                        # a bool is an int
    w.write_float(1)                           # an int is accepted
    w.write_float(0.1)                         # rounded to the nearest float
    w.write_float(3.4028234663852886e38)       # the largest float itself
    w.write_float(float("inf"))
    w.write_float(float("nan"))
    w.write_double(2**70)                      # an int converted
    w.write_int64s((1, True), 2)               # a tuple; True through the checker
    w.write_doubles([1, 2.5], 2)
    w.write_uint8s(b"abc", 3)                  # bytes as a sequence of uint8
    w.write_uint16s(value=[1, 2], size=2)
    assert stream.written() == (b"\x01" + struct.pack("<fffff", 1.0, 0.1, 3.4028234663852886e38, math.inf, math.nan)
                                + struct.pack("<d", 2.0**70) + struct.pack("<qq", 1, 1) + struct.pack("<dd", 1.0, 2.5)
                                + b"abc" + struct.pack("<HH", 1, 2))
    reader = stream.reader()
    assert reader.read_uint8() == 1 and reader.read_float() == 1.0
    point_one = reader.read_float()
    assert point_one != 0.1 and point_one == struct.unpack("<f", struct.pack("<f", 0.1))[0]
    assert reader.read_float() == 3.4028234663852886e38
    assert reader.read_float() == math.inf and math.isnan(reader.read_float())


# (call, exception, text): nothing is written by any of them.
REFUSED = [
    (lambda w: w.write_bool(1), korvid.KorvidError,
     "P_KorvidDecoderErrors:0:expected type 'bool', got 'int' while decoding 'checkValue'."),
    (lambda w: w.write_uint8(256), korvid.KorvidError,
     "P_KorvidDecoderErrors:11:value is not in the range of 'uint8' while decoding 'checkValue'."),
    (lambda w: w.write_uint8(-1), korvid.KorvidError,
     "P_KorvidDecoderErrors:10:Python As UnsignedLongLong failed while decoding 'checkValue'."),
    (lambda w: w.write_uint16(70000), korvid.KorvidError,
     "P_KorvidDecoderErrors:11:value is not in the range of 'uint16' while decoding 'checkValue.uint16'."),
    (lambda w: w.write_uint64(2**64), korvid.KorvidError,
     "Python As UnsignedLongLong failed while decoding 'checkValue.uint64'."),
    (lambda w: w.write_int8(128), korvid.KorvidError,
     "value is not in the range of 'int8' while decoding 'checkValue.int8'."),
    (lambda w: w.write_int64(-2**63 - 1), korvid.KorvidError,
     "Python As LongLong failed while decoding 'checkValue.int64'."),
    (lambda w: w.write_int32(1.0), korvid.KorvidError,
     "expected type 'long', got 'float' while decoding 'checkValue.int32'."),
    (lambda w: w.write_double(True), korvid.KorvidError,
     "expected type 'float', got 'bool' while decoding 'checkValue.double'."),
    (lambda w: w.write_float(3.5e38), korvid.KorvidError,
     "value is not in the range of 'float' while decoding 'checkValue.float'."),
    (lambda w: w.write_float(-3.5e38), korvid.KorvidError,
     "value is not in the range of 'float' while decoding 'checkValue.float'."),
    (lambda w: w.write_string(b"x"), korvid.KorvidError,
     "expected type 'str', got 'bytes' while decoding 'checkValue.string'."),
    (lambda w: w.write_string("\ud800"), UnicodeEncodeError, "surrogates not allowed"),
    (lambda w: w.write_uint8s([1, 256], 2), korvid.KorvidError,
     "value is not in the range of 'uint8' while decoding 'checkValue.vec.at(1)'."),
    (lambda w: w.write_floats([1.0, "x"], 2), korvid.KorvidError,
     "expected type 'float', got 'str' while decoding 'checkValue.vec.at(1).float'."),
    (lambda w: w.write_doubles([1.0], 2), korvid.KorvidError,
     "P_KorvidDecoderErrors:1:expected seq of size 2, got 1 while decoding 'checkValue.vec'."),
    (lambda w: w.write_doubles(5, 1), korvid.KorvidError,
     "expected type 'seq type', got 'int' while decoding 'checkValue.vec'."),
    # A str is a sequence of strs, a bytearray one of ints.
    (lambda w: w.write_uint8s("abc", 3), korvid.KorvidError,
     "P_KorvidDecoderErrors:0:expected type 'long', got 'str' while decoding 'checkValue.vec.at(0)'."),
    (lambda w: w.write_int8s(bytearray(b"\x80"), 1), korvid.KorvidError,
     "value is not in the range of 'int8' while decoding 'checkValue.vec.at(0).int8'."),
    (lambda w: w.write_int8s([1, 2], -1), ValueError, "the size must be greater than 1"),
    (lambda w: w.write_doubles([], 2**31), OverflowError, "signed integer is greater than maximum"),
    (lambda w: w.write_doubles([], "1"), TypeError, "integer"),
    (lambda w: w.write_uuid("123e4567-e89b-12d3-a456-426614174000"), TypeError, "must be"),
    (lambda w: w.write_blob(b"abc"), TypeError, "must be"),
    (lambda w: w.write_bool(korvid.ValueInt8(1)), korvid.KorvidError,
     "P_KorvidDecoderErrors:0:expected type 'bool', got 'korvid.ValueInt8' while decoding 'checkValue'."),
    (lambda w: w.write_int32(korvid.ValueInt64(-5)), korvid.KorvidError,
     "expected type 'long', got 'korvid.ValueInt64' while decoding 'checkValue.int32'."),
    (lambda w: w.write_double(korvid.ValueFloat(0.5)), korvid.KorvidError,
     "expected type 'float', got 'korvid.ValueFloat' while decoding 'checkValue.double'."),
    (lambda w: w.write_string(korvid.ValueBlob(b"x")), korvid.KorvidError,
     "expected type 'str', got 'korvid.ValueBlob' while decoding 'checkValue.string'."),
    (lambda w: w.write_doubles(vec("double", [1, 2]), 3), korvid.KorvidError,
     "P_Korvid.P_KorvidDecoder:TypeErrors:110:expected vec<double, 3>, got vec<double, 2> [checkValue]."),
    (lambda w: w.write_floats(vec("double", [1, 2]), 2), korvid.KorvidError,
     "TypeErrors:110:expected vec<float, 2>, got vec<double, 2> [checkValue]."),
    (lambda w: w.write_doubles([korvid.ValueDouble(1), korvid.ValueFloat(2)], 2), korvid.KorvidError,
     "expected type 'float', got 'korvid.ValueFloat' while decoding 'checkValue.vec.at(1).double'."),
    (lambda w: w.write_uuid(korvid.ValueCommitId(DIGEST)), TypeError,
     "argument 1 must be korvid.ValueUUId, not korvid.ValueCommitId"),
    (lambda w: w.write_blob_id(korvid.ValueCommitId(DIGEST)), TypeError,
     "argument 1 must be korvid.ValueBlobId, not korvid.ValueCommitId"),
    (lambda w: w.write_commit_id(value=korvid.ValueBlobId.try_parse(DIGEST)), TypeError,
     "must be korvid.ValueCommitId, not korvid.ValueBlobId"),
    (lambda w: w.write_blob(vec("uint8", [1, 2])), TypeError, "must be korvid.ValueBlob, not korvid.ValueVec"),
    (lambda w: w.write_int64(), TypeError, "missing required argument 'value'"),
    (lambda w: w.write_int64(1, 2), TypeError, "at most 1 argument"),
    (lambda w: w.write_int64(1, value=2), TypeError, "at most 1 argument"),
    (lambda w: w.write_int64(other=1), TypeError, "missing required argument 'value'"),
]


@pytest.mark.parametrize("call,exception,text", REFUSED)
def test_refused_values_write_nothing(tmp_path, call, exception, text):
    stream = FileStream(tmp_path, "token")
    with pytest.raises(exception) as raised:
        call(stream.writer)
    assert text in str(raised.value)
    stream.writer.write_uint8(7)  # still usable
    assert stream.written() == b"\x01\x07"


def test_token_reader_checks_tokens(tmp_path):
    stream = FileStream(tmp_path, "token")
    stream.writer.write_uint16(5)
    reader = stream.reader()
    with pytest.raises(korvid.KorvidError,
                       match=r"StreamErrors:11:Expected token uint32, got uint16 \[readUInt32\]\."):
        reader.read_uint32()
    assert reader.remaining() == 2  # the token was consumed, the value not
    path = str(tmp_path / "tokens.bin")
    with open(path, "wb") as f:
        f.write(b"\x11\xff")
    source = korvid.StreamReaderFile(path)
    with pytest.raises(korvid.KorvidError, match=r"StreamErrors:10:Unknown token 17 \[readBool\]\."):
        READERS["token"](source.stream_raw_reading()).read_bool()
    # Plain binary bytes: their first byte is no token.
    with pytest.raises(korvid.KorvidError, match=r"StreamErrors:10:Unknown token 255 "):
        READERS["token"](source.stream_raw_reading()).read_uint32()


@pytest.mark.parametrize("codec", ["binary", "raw", "token"])
def test_readers_over_one_source_share_its_position(tmp_path, codec):
    stream = FileStream(tmp_path, codec)
    other = WRITERS["binary"](stream.sink.stream_raw_writing())
    writing = stream.writer.stream_writing()
    assert writing is not stream.writer.stream_writing()
    assert isinstance(writing, korvid.StreamWriting) and not isinstance(stream.writer, korvid.StreamWriting)
    stream.writer.write_int32(1)
    other.write_int32(2)         # another codec over the same sink interleaves
    writing.write_int32(3)
    assert stream.sink.offset() == len(stream.written())
    source = korvid.StreamReaderFile(stream.path)
    raw = source.stream_raw_reading()
    first, second = READERS[codec](raw), READERS[codec](stream_raw_reading=raw)
    binary = READERS["binary"](source.stream_raw_reading())
    size = raw.size()
    assert first.read_int32() == 1
    assert first.remaining() == second.remaining() == size - source.offset()
    assert binary.read_int32() == 2
    reading = second.stream_reading()
    assert reading is not second.stream_reading() and isinstance(reading, korvid.StreamReading)
    assert not isinstance(second, korvid.StreamReading)
    assert reading.read_int32() == 3
    assert first.remaining() == 0 and reading.remaining() == 0 and source.offset() == size


def test_file_source(tmp_path):
    path = str(tmp_path / "f.bin")
    missing = str(tmp_path / "missing.bin")
    with pytest.raises(korvid.KorvidError, match="StreamErrors:0:fail to open a stream for " + missing + r"\."):
        korvid.StreamReaderFile(missing)
    with pytest.raises(TypeError):
        korvid.StreamReaderFile(tmp_path / "f.bin")
    with pytest.raises(ValueError):
        korvid.StreamReaderFile("a\0b")
    with pytest.raises(korvid.KorvidError, match="exception filesystem error"):
        korvid.StreamReaderFile(str(tmp_path))
    with open(path, "wb") as f:
        f.write(b"\x01\x02\x03\x04")
    source = korvid.StreamReaderFile(path=path)
    raw = source.stream_raw_reading()
    with open(path, "ab") as f:
        f.write(b"\x05")           # the size was taken at opening
    assert raw.size() == 4 and source.offset() == 0
    reader = korvid.StreamBinaryReader(raw)
    assert reader.read_uint32() == 0x04030201 and source.offset() == 4
    source.close()
    source.close()                 # a second close does nothing
    with pytest.raises(korvid.KorvidError, match=PREMATURE.format("read").replace("[", r"\[")):
        reader.read_uint8()


def test_file_sink(tmp_path):
    path = str(tmp_path / "out.bin")
    with open(path, "wb") as f:
        f.write(b"old contents")
    sink = korvid.StreamWriterFile(path)
    assert os.path.getsize(path) == 0       # emptied at once
    writer = korvid.StreamRawWriter(sink.stream_raw_writing())
    writer.write_uint16(0x0102)
    assert sink.offset() == 2
    sink.close()
    sink.close()
    with open(path, "rb") as f:
        assert f.read() == b"\x02\x01"
    with pytest.raises(korvid.KorvidError, match=PREMATURE.format("write").replace("[", r"\[")):
        writer.write_uint8(1)
    with pytest.raises(korvid.KorvidError, match="fail to open a stream for " + str(tmp_path) + r"\."):
        korvid.StreamWriterFile(str(tmp_path))
    # Buffered bytes a full disk refuses show at close, and only there.
    full = korvid.StreamWriterFile("/dev/full")
    korvid.StreamBinaryWriter(full.stream_raw_writing()).write_uint32(1)
    with pytest.raises(korvid.KorvidError, match=r"Korvid.StreamWriterFile:StreamErrors:2:" + PREMATURE.format(
            "write").replace("[", r"\[")):
        full.close()
    full.close()


def test_writer_outlives_its_python_sink(tmp_path):
    path = str(tmp_path / "kept.bin")
    sink = korvid.StreamWriterFile(path)
    writer = korvid.StreamTokenBinaryWriter(sink.stream_raw_writing())
    writing = writer.stream_writing()
    del sink
    writer.write_bool(True)
    del writer
    writing.write_int8(-1)
    del writing                    # the last holder closes the file
    with open(path, "rb") as f:
        assert f.read() == b"\x00\x01\x05\xff"


def test_constructor_arguments(tmp_path):
    path = str(tmp_path / "c.bin")
    sink = korvid.StreamWriterFile(path)
    source = korvid.StreamReaderFile(path)
    for cls in WRITERS.values():
        for wrong in ((), (sink,), (source.stream_raw_reading(),), (sink.stream_raw_writing(), 1)):
            with pytest.raises(TypeError):
                cls(*wrong)
        cls(stream_raw_writing=sink.stream_raw_writing())
    for cls in READERS.values():
        reading = cls(source.stream_raw_reading()).stream_reading()
        for wrong in ((), (source,), (reading,), (sink.stream_raw_writing(),)):
            with pytest.raises(TypeError):
                cls(*wrong)
        with pytest.raises(TypeError):
            cls(raw=source.stream_raw_reading())
    with pytest.raises(TypeError):
        korvid.StreamReaderSharedMemory(path)
    with pytest.raises(TypeError):
        korvid.StreamWriterSharedMemory()


# (call, the bytes of the binary layout): value objects of the module in
# place of plain Python objects.
VALUE_OBJECTS = [
    (lambda w: w.write_bool(korvid.ValueBool(True)), b"\x01"),
    (lambda w: w.write_uint8(korvid.ValueUInt8(7)), b"\x07"),
    (lambda w: w.write_uint64(korvid.ValueUInt64(2**64 - 1)), b"\xff" * 8),
    (lambda w: w.write_int16(value=korvid.ValueInt16(-3)), struct.pack("<h", -3)),
    (lambda w: w.write_int64(korvid.ValueInt64(-2**63)), struct.pack("<q", -2**63)),
    (lambda w: w.write_float(korvid.ValueFloat(0.5)), struct.pack("<f", 0.5)),
    (lambda w: w.write_double(korvid.ValueDouble(-2.5)), struct.pack("<d", -2.5)),
    (lambda w: w.write_string(korvid.ValueString("h\u00e9")), struct.pack("<Q", 3) + "h\u00e9".encode()),
    (lambda w: w.write_doubles(vec("double", [1, 2.5]), 2), struct.pack("<2d", 1, 2.5)),
    (lambda w: w.write_uint32s(value=vec("uint32", [7]), size=1), struct.pack("<I", 7)),
    (lambda w: w.write_doubles(korvid.ValueVector(korvid.TypeVector(korvid.TypeDouble()), [1.0, 2.0]), 2),
     struct.pack("<2d", 1, 2)),
    (lambda w: w.write_uint8s(korvid.ValueBlob(b"ab"), 2), b"ab"),
    (lambda w: w.write_int16s([korvid.ValueInt16(-1), 2], 2), struct.pack("<2h", -1, 2)),
    (lambda w: w.write_floats((korvid.ValueFloat(0.5), 2), 2), struct.pack("<2f", 0.5, 2)),
]


@pytest.mark.parametrize("call,expected", VALUE_OBJECTS)
def test_value_objects_in_writes(call, expected):
    stream = BlobStream("binary")
    call(stream.writer)
    assert stream.written() == expected


@pytest.mark.parametrize("codec", ["binary", "raw", "token"])
def test_identifiers_and_blobs_are_value_objects(codec):
    # (kind, value object, its bytes without the token)
    listed = [
        ("uuid", korvid.ValueUUId(UUID), bytes.fromhex(UUID.replace("-", ""))),
        ("blob_id", korvid.ValueBlobId.try_parse(DIGEST), bytes.fromhex(DIGEST)),
        ("commit_id", korvid.ValueCommitId(DIGEST), bytes.fromhex(DIGEST)),
        ("blob", korvid.ValueBlob(b"\x00\xffab"), struct.pack("<Q", 4) + b"\x00\xffab"),
        ("blob", korvid.ValueBlob(b""), struct.pack("<Q", 0)),
        ("commit_id", korvid.ValueCommitId.INVALID, bytes(20)),
    ]
    stream = BlobStream(codec)
    for kind, value, _ in listed[:3]:
        getattr(stream.writer, "write_" + kind)(value)
    for kind, value, _ in listed[3:]:
        getattr(stream.writer.stream_writing(), "write_" + kind)(value=value)
    token = (lambda kind: bytes([TOKENS[kind]])) if codec == "token" else (lambda kind: b"")
    assert stream.written() == b"".join(token(kind) + payload for kind, _, payload in listed)
    reader = stream.reader()
    for kind, value, _ in listed:
        got = getattr(reader, "read_" + kind)()
        assert type(got) is type(value) and got == value and got is not value
    assert reader.remaining() == 0


@pytest.mark.parametrize("codec", ["binary", "raw", "token"])
def test_vec_writes_and_reads_of_vec_values(codec):
    arrays = [("uint8", [0, 255]), ("uint16", [1, 65535]), ("uint32", [7]), ("uint64", [2**64 - 1, 0]),
              ("int8", [-128, 127]), ("int16", [-2]), ("int32", [-3, 3]), ("int64", [-2**63]),
              ("float", [0.5, -2.0]), ("double", [1.0, -0.0, 2.5])]
    stream = BlobStream(codec)
    for kind, values in arrays:
        getattr(stream.writer, "write_%ss" % kind)(vec(kind, values), len(values))
    stream.writer.write_uint8s([], 0)
    assert stream.written() == b"".join(expected_array(codec, kind, values)
                                        for kind, values in arrays + [("uint8", [])])
    reader = stream.reader()
    for kind, values in arrays:
        got = getattr(reader, "read_%ss" % kind)(size=len(values))
        assert type(got) is korvid.ValueVec and got.type() == korvid.TypeVec(ELEMENTS[kind](), len(values))
        assert got == vec(kind, values) and got.to_tuple() == tuple(values)
    empty = reader.read_uint8s(0)
    assert type(empty) is korvid.ValueVec and str(empty.type()) == "vec<uint8, 0>" and empty.to_tuple() == ()
    assert reader.remaining() == 0


def test_blob_source():
    for wrong in (b"ab", bytearray(b"ab"), korvid.ValueUUId(UUID), None):
        with pytest.raises(TypeError):
            korvid.StreamReaderBlob(wrong)
    value = korvid.ValueBlob(struct.pack("<hI", -2, 9))
    source = korvid.StreamReaderBlob(blob=value)
    shown = source.blob()
    assert type(shown) is korvid.ValueBlob and shown == value and shown is not value and shown is not source.blob()
    raw = source.stream_raw_reading()
    assert raw.size() == 6 and source.offset() == 0
    reader = korvid.StreamBinaryReader(raw)
    reading = reader.stream_reading()
    del value, shown, source, raw      # the reader keeps the bytes alive
    assert reader.read_int16() == -2 and reading.remaining() == 4
    del reader                         # and so does the reading taken from it
    assert reading.read_uint32() == 9
    with pytest.raises(korvid.KorvidError, match=PREMATURE.format("read").replace("[", r"\[")):
        reading.read_uint8()
    empty = korvid.StreamReaderBlob(korvid.ValueBlob(b""))
    assert empty.offset() == 0 and empty.stream_raw_reading().size() == 0
    with pytest.raises(korvid.KorvidError, match="Prematurely reached the end of the stream"):
        korvid.StreamRawReader(empty.stream_raw_reading()).read_int8()


def test_blob_sink():
    sink = korvid.StreamWriterBlob(1, 2)   # arguments are ignored
    empty = sink.blob()
    assert type(empty) is korvid.ValueBlob and empty.size() == 0
    writer = korvid.StreamBinaryWriter(sink.stream_raw_writing())
    writer.write_uint32(1)
    first = sink.blob()
    writer.write_uint8(2)
    assert first.encoded() == b"\x01\x00\x00\x00" and sink.blob().encoded() == b"\x01\x00\x00\x00\x02"
    assert empty.size() == 0
    raw, token = korvid.StreamWriterBlob(), korvid.StreamWriterBlob()
    korvid.StreamRawWriter(raw.stream_raw_writing()).write_uint32(1)
    korvid.StreamTokenBinaryWriter(token.stream_raw_writing()).write_uint32(1)
    assert raw.blob().encoded() == b"\x01\x00\x00\x00" and token.blob().encoded() == b"\x03\x01\x00\x00\x00"


# (function, its arguments around the stream, the stream's position, the
# one class it takes there, the encoding of what a write writes)
STREAM_ARGUMENTS = [
    (korvid.Value.write, lambda stream: (korvid.ValueInt16(3), stream), 2, "StreamWriting",
     lambda: korvid.Value.encode(korvid.ValueInt16(3))),
    (korvid.Type.write, lambda stream: (korvid.Type.INT16, stream), 2, "StreamWriting",
     lambda: korvid.Type.encode(korvid.Type.INT16)),
    (korvid.Value.read, lambda stream: (korvid.Type.INT16, stream, None), 2, "StreamReading", None),
    (korvid.Type.read, lambda stream: (stream, None), 1, "StreamReading", None),
]


@pytest.mark.parametrize("function,arguments,position,interface,encoded", STREAM_ARGUMENTS)
def test_value_and_type_take_the_stream_interfaces_only(function, arguments, position, interface, encoded):
    sink = korvid.StreamWriterBlob()
    writer = korvid.StreamBinaryWriter(sink.stream_raw_writing())
    source = korvid.StreamReaderBlob(korvid.ValueBlob(b"\x03\x00"))
    reader = korvid.StreamBinaryReader(source.stream_raw_reading())
    interfaces = {"StreamWriting": writer.stream_writing(), "StreamReading": reader.stream_reading()}
    for wrong in [writer, sink, sink.stream_raw_writing(), reader, source, source.stream_raw_reading()] + [
            other for name, other in interfaces.items() if name != interface]:
        with pytest.raises(TypeError, match="argument %d must be korvid.%s, not korvid.%s$"
                                            % (position, interface, type(wrong).__name__)):
            function(*arguments(wrong))
    assert sink.blob().size() == 0 and source.offset() == 0
    if interface == "StreamReading":
        # The interface passes; what is refused then is the definitions.
        with pytest.raises(TypeError, match="argument %d must be " % (position + 1)):
            function(*arguments(interfaces[interface]))
    else:
        function(*arguments(interfaces[interface]))
        assert sink.blob() == encoded() and sink.blob().size() > 0


# Class name: (instantiable from Python, the docstring's opening text).
CLASSES = {
    "StreamReading": (False, "The typed read interface.\n\n"),
    "StreamDecoding": (False, "Reads typed values back from a blob.\n\n"),
    "StreamWriting": (False, "The typed write interface.\n\n"),
    "StreamEncoding": (False, "Writes typed values into a blob.\n\n"),
    "StreamCodecInstancing": (False, "Creates the encoder, the decoder and the sizer of one codec."),
    "StreamSizing": (False, "Computes the size a value will occupy, without writing it.\n\n"
                            "Lets a caller allocate the exact blob a StreamEncoding will fill."),
    "StreamRawReading": (False, "The byte-level read interface: a stream of bytes and its size."),
    "StreamRawWriting": (False, "The byte-level write interface: bytes out, nothing typed."),
    "StreamBinaryReader": (True, "Reads values in a fixed byte order, portable across machines.\n\n"
                                 "Swaps on big-endian hosts so a stream written anywhere reads anywhere. The\n"
                                 "default for stored and transmitted data."),
    "StreamRawReader": (True, "Reads values in the machine's own byte order.\n\n"
                              "The fastest codec, and the least portable: a stream written on one\n"
                              "endianness cannot be read on the other. Use it for memory and same-machine\n"
                              "transfers."),
    "StreamTokenBinaryReader": (True, "Reads a portable binary stream that carries a type token per value.\n\n"
                                      "Each read checks the token before decoding, so a mismatched or corrupted\n"
                                      "stream fails at the offending value instead of returning nonsense. Larger\n"
                                      "and slower than StreamBinary."),
    "StreamBinaryWriter": (True, "Writes values in a fixed byte order, portable across machines.\n\n"
                                 "Swaps on big-endian hosts so a stream written anywhere reads anywhere. The\n"
                                 "default for stored and transmitted data."),
    "StreamRawWriter": (True, "Writes values in the machine's own byte order.\n\n"
                              "The fastest codec, and the least portable: a stream written on one\n"
                              "endianness cannot be read on the other. Use it for memory and same-machine\n"
                              "transfers."),
    "StreamTokenBinaryWriter": (True, "Writes a portable binary stream with a type token per value.\n\n"
                                      "The token lets a reader check each value before decoding it, at the cost\n"
                                      "of size and speed. Its reader is StreamTokenBinaryReader.\n"),
    "StreamReaderBlob": (True, "Reads data from a blob."),
    "StreamReaderFile": (True, "Reads data from a file."),
    "StreamReaderSharedMemory": (True, "Reads data from a shared memory region."),
    "StreamWriterBlob": (True, "Writes data to a blob."),
    "StreamWriterFile": (True, "Writes data to a file."),
    "StreamWriterSharedMemory": (True, "Writes data to a shared memory region."),
}
SIGNATURES = {"StreamBinaryReader": "(stream_raw_reading)", "StreamRawReader": "(stream_raw_reading)",
              "StreamTokenBinaryReader": "(stream_raw_reading)", "StreamBinaryWriter": "(stream_raw_writing)",
              "StreamRawWriter": "(stream_raw_writing)", "StreamTokenBinaryWriter": "(stream_raw_writing)",
              "StreamReaderBlob": "(blob)", "StreamReaderFile": "(path)",
              "StreamReaderSharedMemory": "(shared_memory)", "StreamWriterBlob": "()",
              "StreamWriterFile": "(path)", "StreamWriterSharedMemory": "(shared_memory)"}


@pytest.mark.parametrize("name", sorted(CLASSES))
def test_classes(name):
    cls = getattr(korvid, name)
    instantiable, opening = CLASSES[name]
    assert cls.__bases__ == (object,)
    with pytest.raises(TypeError):
        type("Derived", (cls,), {})
    if instantiable:
        assert cls.__text_signature__ == SIGNATURES[name]
        assert cls.__doc__ == opening
    else:
        with pytest.raises(TypeError):
            cls()
        assert cls.__doc__.startswith(opening)
        assert cls.__doc__.endswith("\n\nNote: Not directly instantiable.")
    others = [getattr(korvid, other) for other in CLASSES if other != name]
    assert not any(issubclass(cls, other) for other in others)


READ_SENTENCES = dict(
    [("read_bool", "Read and return a Python bool.")]
    + [("read_" + k, "Read and return a Python int.") for k in
       ("uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64")]
    + [("read_float", "Read aan return a Python float."), ("read_double", "Read and return a Python float."),
       ("read_blob_id", "Read and return a blob_id."), ("read_commit_id", "Read and return a commit_id."),
       ("read_uuid", "Read and return an uuid."), ("read_string", "Read and return a Python str."),
       ("read_blob", "Read and return a blob.")]
    + [("read_%ss" % k, "Read an array of %s and return a vec<%s, size>." % (k, k)) for k in
       ("uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "float")]
    + [("read_doubles", "Read an array of doubles and return a vec<double, size>.")])
KINDS = {"uint8": "a uint8", "uint16": "a uint16", "uint32": "a uint32", "uint64": "a uint64",
         "int8": "an int8", "int16": "an int16", "int32": "an int32", "int64": "an int64"}
WRITE_SENTENCES = dict(
    [("write_bool", "Write value as a bool.\n\nRaise if value is not a bool \u2014 an int is not accepted.")]
    + [("write_" + k, "Write value as %s.\n\nRaise if value is not an int, or is out of range for %s." % (a, a))
       for k, a in KINDS.items()]
    + [("write_float", "Write value as a float.\n\nAn int is accepted; raise if the value does not fit in 32 bits."),
       ("write_double", "Write value as a double.\n\nAn int is accepted and converted."),
       ("write_blob_id", "Write value as a blob_id."), ("write_commit_id", "Write value as a commit_id."),
       ("write_uuid", "Write value as a uuid."), ("write_string", "Write value as a string.\n\nRaise if value is not a str."),
       ("write_blob", "Write value as a blob.")]
    + [("write_%ss" % k, "Write value, a sequence of size %s.\n\nRaise if an element is not an int, or is out of "
        "range for %s." % (k, a)) for k, a in KINDS.items()]
    + [("write_floats", "Write value, a sequence of size float.\n\nAn int element is accepted; raise if a value does "
        "not fit in 32 bits."),
       ("write_doubles", "Write value, a sequence of size double.\n\nAn int element is accepted and converted.")])
STREAM_READING = "Return the StreamReading interface."
STREAM_WRITING = "Return the StreamWriting interface."
REMAINING = "Return the number of bytes left to read."


def reads(**own):
    return [(name, own.get(name, sentence)) for name, sentence in READ_SENTENCES.items()]


def writes():
    return list(WRITE_SENTENCES.items())


# Every method of every class, in table order, with its docstring sentence.
METHODS = {
    "StreamReading": reads() + [("remaining", REMAINING)],
    "StreamDecoding": [("offset", "Read the offset in the stream."),
                       ("has_more", "Return True if there is something to read."), ("remaining", REMAINING),
                       ("blob", "Return the blob being decoded.")]
    + reads(read_string="Read a return a Python str.")
    + [("rewind", "Rewind the stream."), ("stream_reading", STREAM_READING)],
    "StreamBinaryReader": reads(read_float="Read and return a Python float.", read_uuid="Read and return uuid.")
    + [("remaining", REMAINING), ("stream_reading", STREAM_READING)],
    "StreamRawReader": reads() + [("remaining", REMAINING), ("stream_reading", STREAM_READING)],
    "StreamTokenBinaryReader": reads(read_float="Read aan return a float.",
                                     read_doubles="Read an array of double and return a vec<double, size>.")
    + [("remaining", REMAINING), ("stream_reading", STREAM_READING)],
    "StreamWriting": writes(),
    "StreamEncoding": [("is_ended", "Return True if the stream is ended.")] + writes()
    + [("end_encoding", "Return the blob and set the flag ended to True."),
       ("stream_writing", "Return a StreamWriting interface.")],
    "StreamBinaryWriter": writes() + [("stream_writing", STREAM_WRITING)],
    "StreamRawWriter": writes() + [("stream_writing", STREAM_WRITING)],
    "StreamTokenBinaryWriter": writes() + [("stream_writing", STREAM_WRITING)],
    "StreamCodecInstancing": [
        ("name", None), ("create_encoder", "Return a StreamEncoding writing a fresh blob with this codec."),
        ("create_decoder", "Return a StreamDecoding reading blob with this codec."),
        ("create_sizer", "Return a StreamSizing measuring what this codec would write.")],
    "StreamSizing": [("size_of_" + k, "Return the number of bytes %s occupies." % a) for k, a in
                     [("bool", "a bool")] + list(KINDS.items())
                     + [("float", "a float"), ("double", "a double"), ("blob_id", "a blob_id"),
                        ("commit_id", "a commit_id"), ("uuid", "a uuid")]]
    + [("size_of_%ss" % k, "Return the number of bytes size %s occupy." % k) for k in
       list(KINDS) + ["float", "double"]],
    "StreamRawReading": [("size", "Return the total number of bytes in the stream.")],
    "StreamRawWriting": [],
    "StreamReaderBlob": [("blob", "Return the blob being read."),
                         ("offset", "Return how many bytes have been read so far."),
                         ("stream_raw_reading", "Return the StreamRawReading interface.")],
    "StreamReaderFile": [("offset", "Return the current position in the file, in bytes."),
                         ("close", "Close the file."), ("stream_raw_reading", "Return the StreamRawReading interface.")],
    "StreamReaderSharedMemory": [("offset", "Return the current position in the region, in bytes."),
                                 ("size", "Return the size of the shared region, in bytes."),
                                 ("rewind", "Rewind the stream."),
                                 ("stream_raw_reading", "Return the StreamRawReading interface.")],
    "StreamWriterBlob": [("blob", "Return the blob written so far."),
                         ("stream_raw_writing", "Return the StreamRawWriting interface.")],
    "StreamWriterFile": [("offset", "Return how many bytes have been written to the file."),
                         ("close", "Close the file."), ("stream_raw_writing", "Return the StreamRawWriting interface.")],
    "StreamWriterSharedMemory": [("offset", "Return how many bytes have been written into the region."),
                                 ("rewind", "Rewind the stream."),
                                 ("stream_raw_writing", "Return the StreamRawWriting interface.")],
}


def signature_of(name):
    if name.endswith("s") and name.startswith(("read_", "size_of_")):
        return "($self, size)"
    if name.startswith("write_"):
        return "($self, value, size)" if name.endswith("s") else "($self, value)"
    if name == "create_decoder":
        return "($self, blob)"
    return "($self)"


@pytest.mark.parametrize("cls", sorted(METHODS))
def test_method_tables_and_docstrings(cls):
    table = METHODS[cls]
    own = [name for name in vars(getattr(korvid, cls)) if not name.startswith("__")]
    assert own == [name for name, _ in table]
    for name, sentence in table:
        method = getattr(getattr(korvid, cls), name)
        assert method.__text_signature__ == signature_of(name), name
        if sentence is not None:
            assert method.__doc__ == sentence, name
    if cls == "StreamCodecInstancing":
        text = korvid.StreamCodecInstancing.name.__doc__
        assert all(n in text for n in ("StreamRaw", "StreamBinary", "StreamTokenBinary"))
