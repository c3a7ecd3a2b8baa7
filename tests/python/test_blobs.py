"""Blob layouts, encoders and views, typed arrays and their builder, and
blob packs, with the buffer protocol as memoryview, array and struct see it."""
import array
import gc
import os
import struct
import sys

import pytest

import korvid

Layout = korvid.BlobLayout


def blob(data):
    return korvid.ValueBlob(bytes(data))


def ask_writable(exporter):
    """Asks the exporter for a writable buffer and reads a byte into it, as
    os.readv does, which reports the exporter's own refusal."""
    read, write = os.pipe()
    try:
        os.write(write, b"z")
        return os.readv(read, [exporter])
    finally:
        os.close(read)
        os.close(write)


def error_of(raised):
    error = korvid.Error.parse(str(raised.value))
    return error.component(), error.domain(), error.code(), error.message()


# --- layouts -----------------------------------------------------------------------

@pytest.mark.parametrize("layout, code, components, byte_count, type_bytes, text", [
    (Layout(), 0, 1, 1, 1, "uchar-1"),
    (Layout("half", 2), 8, 2, 4, 2, "half-2"),
    (Layout("double", components=16), 10, 16, 128, 8, "double-16"),
    (Layout(data_type="float", components=3), 9, 3, 12, 4, "float-3"),
    (Layout.parse("long-255"), 7, 255, 2040, 8, "long-255"),
])
def test_layout_fields(layout, code, components, byte_count, type_bytes, text):
    assert (layout.data_type(), layout.components(), layout.byte_count(), layout.data_type_byte_count()) == \
        (code, components, byte_count, type_bytes)
    assert layout.representation() == text and repr(layout) == f"'{text}'"
    assert layout.data_type_representation() == text.split("-")[0]


@pytest.mark.parametrize("args, error, message", [
    (("nothing", 0), ValueError, "components must be in range [1-255]"),
    (("float", 256), ValueError, "components must be in range [1-255]"),
    (("float", -1), ValueError, "components must be in range [1-255]"),
    (("nothing",), korvid.KorvidError, "the data type nothing is unknown."),
    (("Float", 1), korvid.KorvidError, "the data type Float is unknown."),
])
def test_layout_refusals(args, error, message):
    with pytest.raises(error) as raised:
        Layout(*args)
    assert (error_of(raised)[3] if error is korvid.KorvidError else str(raised.value)) == message


@pytest.mark.parametrize("text, code, message", [
    ("float", 1, "the component specifier is missing in float."),
    ("float-1-2", 1, "the component specifier is missing in float-1-2."),
    ("float-0", 3, "the layout component must be in range [1, 255]."),
    ("Float-3", 2, "the data type Float is unknown."),
])
def test_layout_parse_refusals(text, code, message):
    with pytest.raises(korvid.KorvidError) as raised:
        Layout.parse(text)
    assert error_of(raised) == ("Korvid.BlobLayout", "BlobLayoutErrors", code, message)


def test_layout_parse_number_errors():
    for text in ("float-256", "float-x"):
        with pytest.raises(korvid.KorvidError) as raised:
            Layout.parse(representation=text)
        assert error_of(raised)[1] == "NumericParserErrors"


def test_layout_order_and_equality():
    assert Layout("uchar", 2) < Layout("ushort", 1)
    assert Layout("float", 3) == Layout.parse("float-3") and Layout("float", 3) <= Layout.parse("float-3")
    assert Layout("float", 4) > Layout("float", 3) >= Layout("float", 3) != Layout("float", 2)
    assert Layout() != "uchar-1" and not (Layout() == 0)
    with pytest.raises(TypeError):
        Layout() < 1
    with pytest.raises(TypeError):
        hash(Layout())


# --- encoders and views ---------------------------------------------------------------

def test_encoder_layout_types():
    half = korvid.BlobEncoder(Layout("half", 2)).encoder_layout()
    assert isinstance(half.element_type(), korvid.TypeUInt16) and isinstance(half.type(), korvid.TypeVec)
    assert repr(half) == "'half-2'" and half.blob_layout() == Layout("half", 2)
    single = korvid.BlobView(Layout("float"), blob(b"")).encoder_layout()
    assert isinstance(single.element_type(), korvid.TypeFloat) and isinstance(single.type(), korvid.TypeFloat)


def test_encoder_writes_elements_in_order():
    encoder = korvid.BlobEncoder(Layout("float", 3))
    for value in [(1, 2.5, 3), [4.0, 5.0, 6.0], (7, 8, 9)]:
        encoder.write(value)
    with pytest.raises(korvid.KorvidError):
        encoder.write((1, 2))
    data = encoder.end_encoding()
    assert isinstance(data, korvid.ValueBlob) and len(bytes(data)) == 36
    assert struct.unpack("<9f", bytes(data)) == (1, 2.5, 3, 4, 5, 6, 7, 8, 9)
    for call in (lambda: encoder.write((1, 2, 3)), encoder.end_encoding):
        with pytest.raises(korvid.KorvidError) as raised:
            call()
        assert error_of(raised)[1:3] == ("StreamErrors", 1)


@pytest.mark.parametrize("value, accepted", [(255, True), (0, True), (256, False), (-1, False), (1.5, False)])
def test_uchar_encoder_range(value, accepted):
    encoder = korvid.BlobEncoder(blob_layout=Layout())
    if accepted:
        encoder.write(value)
        assert bytes(encoder.end_encoding()) == bytes([value])
    else:
        with pytest.raises(korvid.KorvidError):
            encoder.write(value)
        assert bytes(encoder.end_encoding()) == b""


def test_view_reads_elements():
    data = blob(struct.pack("<6f", 1, 2, 3, 4, 5, 6))
    view = korvid.BlobView(Layout("float", 3), data)
    assert (len(view), view.count(), view.data_count()) == (2, 2, 6)
    assert isinstance(view[0], korvid.ValueVec) and list(view[-1]) == [4.0, 5.0, 6.0]
    with pytest.raises(IndexError) as raised:
        view[2]
    assert str(raised.value).endswith(":-2:Index 2 is out of range [at].")
    with pytest.raises(IndexError) as raised:
        view[-3]
    assert str(raised.value) == "BlobView index out of range"
    with pytest.raises(TypeError):
        view[0:1]
    assert bytes(view.blob()) == bytes(data) and view.blob_layout() == Layout("float", 3)
    assert [float(x) for x in korvid.BlobView(Layout("double"), blob(struct.pack("<2d", 0.5, 2)))] == [0.5, 2.0]
    assert list(korvid.BlobView(Layout("half"), blob(b"\x00\x3c\xff\xff"))) == [15360, 65535]
    assert len(korvid.BlobView(Layout("float", 3), blob(b""))) == 0


def test_view_refuses_a_ragged_blob_and_bytes():
    with pytest.raises(korvid.KorvidError) as raised:
        korvid.BlobView(Layout("float", 3), blob(b"0123456789"))
    assert error_of(raised) == ("Korvid.BlobView", "BlobLayoutErrors", 0,
                                "the size of the blob 10 is not a multiple of the size of an element 12.")
    with pytest.raises(TypeError):
        korvid.BlobView(Layout(), b"abc")


# --- arrays -----------------------------------------------------------------------------

def test_array_reads_scalars_and_exports_read_only_bytes():
    raw = struct.pack("<3H", 1, 2, 65535)
    arr = korvid.BlobArray.from_blob(Layout("ushort"), blob(raw))
    assert len(arr) == 3 and list(arr) == [1, 2, 65535] and arr[-1] == 65535
    view = memoryview(arr)
    assert (view.format, view.itemsize, view.readonly, view.tolist()) == ("H", 2, True, [1, 2, 65535])
    assert bytes(view) == raw and view[1:].tolist() == [2, 65535] and view.cast("B").tolist() == list(raw)
    assert array.array("H", bytes(view)).tolist() == [1, 2, 65535]
    assert struct.unpack_from("<H", arr, 4) == (65535,)
    with pytest.raises(TypeError):
        view[0] = 3
    with pytest.raises(BufferError) as raised:
        ask_writable(arr)
    assert str(raised.value) == "a BlobArray reads a blob: its bytes are read-only"
    with pytest.raises(IndexError) as raised:
        arr[3]
    assert str(raised.value) == "BlobArray index out of range"
    assert isinstance(arr.blob_view(), korvid.BlobView) and arr.blob_layout() == Layout("ushort")
    assert bytes(arr.blob()) == raw


@pytest.mark.parametrize("layout, raw, values", [
    ("char-1", b"\xff\x01", [-1, 1]), ("uchar-1", b"\xff\x01", [255, 1]),
    ("short-1", struct.pack("<h", -2), [-2]), ("int-2", struct.pack("<2i", -3, 3), [-3, 3]),
    ("uint-1", struct.pack("<I", 4000000000), [4000000000]), ("long-1", struct.pack("<q", -2 ** 62), [-2 ** 62]),
    ("ulong-1", struct.pack("<Q", 2 ** 64 - 1), [2 ** 64 - 1]), ("float-1", struct.pack("<f", 0.5), [0.5]),
    ("double-1", struct.pack("<d", 0.1), [0.1]), ("half-1", b"\x00\x3c", [15360]),
])
def test_array_scalar_kinds(layout, raw, values):
    arr = korvid.BlobArray.from_blob(Layout.parse(layout), blob(raw))
    assert list(arr) == values == memoryview(arr).tolist()


def test_array_refusals():
    with pytest.raises(korvid.KorvidError) as raised:
        korvid.BlobArray.from_blob(Layout("uint"), blob(b"123456"))
    assert error_of(raised)[1:3] == ("BlobLayoutErrors", 0)
    with pytest.raises(TypeError):
        korvid.BlobArray.from_blob(Layout(), b"12")
    with pytest.raises(TypeError):
        korvid.BlobArray()


def test_array_keeps_its_blob_alive():
    arr = korvid.BlobArray.from_blob(Layout("uchar"), blob(b"xyz"))
    view = memoryview(arr)
    del arr
    gc.collect()
    assert bytes(view) == b"xyz"


# --- the array builder -----------------------------------------------------------------------

def test_builder_fields_and_writes_through_buffers():
    builder = korvid.BlobArrayBuilder(Layout("float", 3), 4)
    assert (len(builder), builder.count(), builder.byte_count(), builder.is_built()) == (12, 4, 48, False)
    assert list(builder) == [0.0] * 12
    view = memoryview(builder)
    assert (view.format, view.itemsize, view.readonly, len(view)) == ("f", 4, False, 12)
    view[1] = 2.5
    view.cast("B")[8:12] = struct.pack("f", 1.25)
    builder[3] = 7
    assert builder[1] == 2.5 and builder[2] == 1.25 and view[3] == 7.0
    with pytest.raises(BufferError) as raised:
        builder.build()
    assert str(raised.value) == "cannot build while 1 buffer export(s) of this builder are live"
    view.release()
    data = builder.build()
    assert struct.unpack("<12f", bytes(data))[:4] == (0.0, 2.5, 1.25, 7.0)
    assert builder.is_built() and (len(builder), builder.count(), builder.byte_count()) == (12, 4, 48)
    with pytest.raises(BufferError) as raised:
        memoryview(builder)
    assert str(raised.value) == "the builder handed its bytes over to a blob"
    for operation, call in [("sq_item", lambda: builder[0]), ("build", builder.build),
                            ("sq_ass_item", lambda: builder.__setitem__(0, 1.0)),
                            ("sq_ass_item", lambda: builder.__delitem__(0)),
                            ("copy", lambda: builder.copy(bytes(48)))]:
        with pytest.raises(korvid.KorvidError) as raised:
            call()
        assert error_of(raised)[1:] == ("BlobBuilderErrors", 0,
                                        f"the builder handed its bytes over to a blob [{operation}].")


def test_derived_views_share_one_counted_export():
    builder = korvid.BlobArrayBuilder(Layout("uchar"), 8)
    parent = memoryview(builder)
    sliced = parent[2:6].cast("B")
    parent.release()
    with pytest.raises(BufferError):
        builder.build()
    second = memoryview(builder)
    with pytest.raises(BufferError) as raised:
        builder.build()
    assert "2 buffer export(s)" in str(raised.value)
    sliced.release()
    second.release()
    assert len(bytes(builder.build())) == 8


@pytest.mark.parametrize("layout, value, stored", [
    ("uchar", 255, b"\xff"), ("ushort", 65535, b"\xff\xff"), ("half", 65535, b"\xff\xff"),
    ("char", -1, b"\xff"), ("int", -2, struct.pack("<i", -2)), ("ulong", 2 ** 64 - 1, b"\xff" * 8),
    ("double", 0.5, struct.pack("<d", 0.5)), ("float", 3, struct.pack("<f", 3)),
])
def test_builder_item_assignment(layout, value, stored):
    builder = korvid.BlobArrayBuilder(Layout(layout), 1)
    builder[0] = value
    assert bytes(builder.build()) == stored


@pytest.mark.parametrize("layout, value", [("uchar", 256), ("ushort", -1), ("int", 2.5), ("char", 128),
                                           ("double", "x"), ("uint", None)])
def test_builder_item_assignment_refusals(layout, value):
    builder = korvid.BlobArrayBuilder(Layout(layout), 1)
    with pytest.raises(korvid.KorvidError) as raised:
        builder[0] = value
    assert "sq_ass_item" in str(raised.value)
    assert builder[0] == 0
    with pytest.raises(IndexError) as raised:
        builder[1] = 0
    assert str(raised.value) == "BlobArrayBuilder index out of range"
    with pytest.raises(TypeError) as raised:
        del builder[0]
    assert str(raised.value) == "object doesn't support item deletion"


def test_builder_copy():
    builder = korvid.BlobArrayBuilder(Layout("float", 3), 4)
    source = bytearray(47)
    with pytest.raises(korvid.KorvidError) as raised:
        builder.copy(source)
    assert error_of(raised)[1:] == ("BlobBuilderErrors", 1, "expects 48 bytes, got 47.")
    source.extend(b"\0")  # released again: the bytearray may be resized
    values = array.array("f", range(12))
    view = memoryview(builder)
    builder.copy(values)
    builder.copy(buffer=memoryview(values.tobytes()))
    assert view.tolist() == list(map(float, range(12)))
    with pytest.raises(TypeError):
        builder.copy("text")
    with pytest.raises(TypeError):
        builder.copy(42)
    with pytest.raises(BufferError):
        builder.copy(memoryview(bytes(96))[::2])
    view.release()
    assert list(korvid.BlobArray.from_blob(Layout("float"), builder.build())) == list(map(float, range(12)))


def test_builder_counts():
    empty = korvid.BlobArrayBuilder(Layout(), 0)
    assert len(empty) == 0 and bytes(empty.build()) == b""
    for count, error in [(-1, OverflowError), (2 ** 64, OverflowError), (1.0, TypeError), ("1", TypeError)]:
        with pytest.raises(error):
            korvid.BlobArrayBuilder(Layout(), count)
    # Sizes past 64 bits and sizes the library cannot allocate are standard
    # exceptions, translated as such.
    for layout, count, text in [(Layout("double", 255), 2 ** 62, "the byte count of the blob array overflows 64 bits"),
                                (Layout(), 2 ** 64 - 1, None), (Layout(), 2 ** 63, None)]:
        with pytest.raises(korvid.KorvidError, match="^exception ") as raised:
            korvid.BlobArrayBuilder(layout, count)
        assert text is None or str(raised.value) == "exception " + text


# --- packs -------------------------------------------------------------------------------------

def descriptor(*regions):
    described = korvid.BlobPackDescriptor()
    for name, layout, count in regions:
        described.add_region(name, Layout.parse(layout), count)
    return described


def test_pack_layout_and_region_views():
    builder = korvid.BlobPackBuilder(descriptor(("a", "uchar-1", 3), ("b", "double-1", 2)))
    assert (len(builder), builder.byte_count(), builder.byte_count("a"), builder.byte_count(name="b")) == \
        (2, 168, 3, 16)
    assert list(builder) == ["a", "b"] and "a" in builder and "c" not in builder and 1 not in builder
    whole = memoryview(builder)
    assert (whole.format, whole.itemsize, bytes(whole[:4])) == ("B", 1, b"BLPK")
    whole.release()
    b = builder["b"]
    assert (b.format, len(b), b.readonly) == ("d", 2, False)
    b[0] = 1.5
    a = builder["a"]
    a[2] = 9
    with pytest.raises(BufferError) as raised:
        builder.build()
    assert str(raised.value) == "cannot build while 2 region buffer(s) of this builder are live"
    b.release()
    with pytest.raises(BufferError) as raised:
        builder.build()
    assert "1 region buffer(s)" in str(raised.value)
    a.release()
    data = builder.build()
    assert len(bytes(data)) == 168 and builder.byte_count() == 0 and builder.byte_count("a") == 3
    assert len(builder) == 2 and "a" in builder and builder.is_built()
    with pytest.raises(korvid.KorvidError) as raised:
        builder["a"]
    assert error_of(raised)[3] == "the builder handed its bytes over to a blob [mp_subscript]."
    pack = korvid.BlobPack.from_blob(data)
    assert [(r.name(), r.offset(), r.byte_count(), r.count(), r.data_count()) for r in pack.regions()] == \
        [("a", 144, 3, 3, 3), ("b", 152, 16, 2, 2)]
    assert pack["b"][0] == 1.5 and list(pack.check("a")) == [0, 0, 9]
    region = memoryview(pack["b"])
    assert (region.format, region.readonly, region.tolist()) == ("d", True, [1.5, 0.0])
    assert struct.unpack_from("<d", pack["b"]) == (1.5,)
    assert bytes(pack.blob()) == bytes(data) and pack.query("b").blob_layout() == Layout("double")


def test_pack_lookups_and_errors():
    pack = korvid.BlobPack(descriptor(("a", "int-2", 1)))
    assert len(pack) == 1 and list(pack) == ["a"] and "a" in pack and 3 not in pack
    assert pack.query("zz") is None and pack["a"] is not pack["a"]
    for call in (lambda: pack["zz"], lambda: pack.check("zz")):
        with pytest.raises(korvid.KorvidError) as raised:
            call()
        assert error_of(raised)[1:] == ("BlobPackErrors", 0, "no such region zz.")
    for target in (pack, korvid.BlobPackBuilder(descriptor(("a", "int-2", 1)))):
        with pytest.raises(TypeError) as raised:
            target[1]
        assert str(raised.value) == "key must be str, not int"
    region = pack["a"]
    with pytest.raises(IndexError) as raised:
        region[2]
    assert str(raised.value) == "BlobPackRegion index out of range"
    with pytest.raises(BufferError) as raised:
        ask_writable(region)
    assert str(raised.value) == "a BlobPackRegion reads a blob: its bytes are read-only"
    assert region.offset() + region.byte_count() <= len(bytes(region.blob()))
    with pytest.raises(TypeError):
        korvid.BlobPackRegion()
    assert len(bytes(korvid.BlobPack(korvid.BlobPackDescriptor()).blob())) == 16


def test_builder_copy_and_its_errors():
    builder = korvid.BlobPackBuilder(descriptor(("v", "ushort-2", 2)))
    builder.copy("v", struct.pack("<4H", 1, 2, 3, 4))
    with pytest.raises(korvid.KorvidError) as raised:
        builder.copy("v", b"123")
    assert error_of(raised)[1:] == ("BlobBuilderErrors", 1, "expects 8 bytes, got 3.")
    with pytest.raises(korvid.KorvidError) as raised:
        builder.copy("w", b"")
    assert error_of(raised)[3] == "no such region w."
    with pytest.raises(TypeError):
        builder.byte_count(None)
    assert list(korvid.BlobPack.from_blob(builder.build())["v"]) == [1, 2, 3, 4]


@pytest.mark.parametrize("name, count, code, message", [
    ("", 1, 2, "region name must not be empty."),
    ("x" * 32, 1, 1, "item's name is limited to 31 chars, got " + "x" * 32 + "."),
    ("é" * 16, 1, 1, "item's name is limited to 31 chars, got " + "é" * 16 + "."),
    ("n", 0, 3, "region n requires count >= 1."),
    ("a", 1, 0, "the name a is already registered for an item."),
])
def test_add_region_refusals(name, count, code, message):
    described = descriptor(("a", "uchar-1", 1))
    with pytest.raises(korvid.KorvidError) as raised:
        described.add_region(name, Layout(), count)
    assert error_of(raised)[1:] == ("BlobPackDescriptorErrors", code, message)


def test_add_region_argument_refusals():
    described = descriptor(("y" * 31, "uchar-1", 1))
    for args, error in [(("a\0b", Layout(), 1), ValueError), (("a", "uchar-1", 1), TypeError),
                        (("a", Layout(), -1), OverflowError), ((1, Layout(), 1), TypeError)]:
        with pytest.raises(error):
            described.add_region(*args)
    for regions, text in [((("huge", "double-255", 2 ** 62),), "the byte count of the blob pack overflows 64 bits"),
                          ((("a", "uchar-1", 2 ** 62), ("b", "uchar-1", 2 ** 62)), None)]:
        for make in (korvid.BlobPack, korvid.BlobPackBuilder):
            with pytest.raises(korvid.KorvidError, match="^exception ") as raised:
                make(descriptor(*regions))
            assert text is None or str(raised.value) == "exception " + text


def test_builder_keeps_the_regions_it_was_made_from():
    described = descriptor(("a", "uchar-1", 1))
    builder = korvid.BlobPackBuilder(described)
    described.add_region("b", Layout(), 1)
    assert list(builder) == ["a"] and list(korvid.BlobPack(described)) == ["a", "b"]


def header(count, size):
    return b"BLPK" + bytes(4) + struct.pack("<Q", count) + bytes(size - 16)


def entry(name, data_type, components, count, offset, byte_count):
    return name.ljust(32, b"\0") + struct.pack("<IB3xQQQ", data_type, components, count, offset, byte_count)


@pytest.mark.parametrize("data, reason", [
    (b"BLP", "blob size < 4"),
    (b"XXXX" + bytes(12), "magic not found"),
    (b"BLPK" + bytes(4), "blob is to small to read entries"),
    (header(2, 16), "numberOfRegions exceeds blob capacity"),
    (header(1, 16)[:16] + entry(b"a", 11, 1, 1, 80, 1) + bytes(8), "unknown data type in entry 0"),
    (header(1, 16)[:16] + entry(b"a", 0, 0, 1, 80, 1) + bytes(8), "no components in entry 0"),
    (header(1, 16)[:16] + entry(b"a", 1, 1, 2, 80, 3) + bytes(8), "byteCount does not match count in entry 0"),
    (header(1, 16)[:16] + entry(b"a", 0, 1, 9, 80, 9) + bytes(8), "blob is too small for the maximum offset"),
    (header(1, 16)[:16] + entry(b"a", 0, 1, 1, 2 ** 64 - 1, 1) + bytes(8),
     "blob is too small for the maximum offset"),
    (header(1, 16)[:16] + entry(b"a", 7, 1, 2 ** 61, 80, 0) + bytes(8), "byteCount does not match count in entry 0"),
])
def test_inconsistent_packs_are_refused(data, reason):
    with pytest.raises(korvid.KorvidError) as raised:
        korvid.BlobPack.from_blob(blob(data))
    assert error_of(raised)[1:] == ("BlobPackErrors", 1, f"the blob content is not a BlobPack: {reason}.")


def test_region_views_never_reach_past_their_bytes():
    data = header(1, 16)[:16] + entry(b"a", 0, 1, 3, 80, 3) + b"abcdefgh"
    pack = korvid.BlobPack.from_blob(blob(data))
    assert bytes(memoryview(pack["a"])) == b"abc" and len(pack["a"]) == 3


def test_reference_counts_stay_steady():
    data = blob(bytes(range(16)))
    layout = Layout("ushort")
    builder = korvid.BlobPackBuilder(descriptor(("a", "uchar-1", 4)))
    before = sys.getrefcount(data), sys.getrefcount(layout), sys.getrefcount(builder)
    for _ in range(50):
        arr = korvid.BlobArray.from_blob(layout, data)
        memoryview(arr).tolist()
        view = builder["a"]
        view[0] = 1
        view.release()
        with pytest.raises(korvid.KorvidError):
            korvid.BlobView(Layout("float", 3), data)
    del arr, view
    assert (sys.getrefcount(data), sys.getrefcount(layout), sys.getrefcount(builder)) == before
