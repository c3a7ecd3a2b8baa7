"""Codecs, half floats, hashers, loggers and progress delegates."""
import hashlib
import math
import struct
import sys
import zlib

import pytest

import korvid


def blob(data):
    return korvid.ValueBlob(data)


# --- the codec registry -------------------------------------------------------

@pytest.mark.parametrize("name, constant", [
    ("StreamRaw", "STREAM_RAW"), ("StreamBinary", "STREAM_BINARY"), ("StreamTokenBinary", "STREAM_TOKEN_BINARY")])
def test_codecs_resolve_by_exact_name(name, constant):
    shared = getattr(korvid.Codec, constant)
    queried, checked = korvid.Codec.query(name), korvid.Codec.check(name=name)
    assert isinstance(shared, korvid.StreamCodecInstancing)
    assert shared.name() == queried.name() == checked.name() == name
    assert queried is not checked and queried is not shared


@pytest.mark.parametrize("name", ["streambinary", "", "StreamJson"])
def test_codecs_refuse_other_names(name):
    assert korvid.Codec.query(name) is None
    with pytest.raises(korvid.KorvidError) as raised:
        korvid.Codec.check(name)
    error = korvid.Error.parse(str(raised.value))
    assert (error.domain(), error.code(), error.message()) == ("CodecErrors", 0, f"unknown codec named {name}.")


@pytest.mark.parametrize("call, error", [
    (lambda: korvid.Codec.query(3), TypeError), (lambda: korvid.Codec.query("a\0b"), ValueError),
    (lambda: korvid.Codec.check(), TypeError), (korvid.Codec, TypeError)])
def test_codec_argument_errors(call, error):
    with pytest.raises(error):
        call()


# --- half floats ----------------------------------------------------------------

@pytest.mark.parametrize("value, bits", [
    (1.0, 15360), (-2.0, 49152), (0.1, 11878), (1.000732421875, 15360), (1.0009765625, 15361),
    (65504.0, 31743), (65519.0, 31743), (65536.0, 31743), (1e10, 31743), (1e300, 31744),
    (float("inf"), 31744), (float("-inf"), 64512), (float("nan"), 32256), (6.103515625e-05, 1024),
    (1e-05, 0), (-1e-05, 32768), (-0.0, 32768), (3, 16896)])
def test_from_float(value, bits):
    assert korvid.Float16.from_float(value) == bits
    assert korvid.Float16.from_float(v=value) == bits


@pytest.mark.parametrize("bits, value", [
    (15360, 1.0), (31743, 65504.0), (31744, math.inf), (64512, -math.inf), (1, 6.103515625e-05),
    (1023, 6.103515625e-05), (1024, 6.103515625e-05), (32768, -0.0), (32769, -6.103515625e-05),
    (13653, 0.333251953125), (11878, 0.0999755859375), (80896, 1.0)])
def test_to_float(bits, value):
    result = korvid.Float16.to_float(bits)
    assert result == value and math.copysign(1, result) == math.copysign(1, value)


@pytest.mark.parametrize("bits", [32256, 31745, -1])
def test_to_float_nan(bits):
    assert math.isnan(korvid.Float16.to_float(bits))


def test_half_round_trips_and_errors():
    for bits in range(0, 65536, 7):
        if bits & 0x7C00 or not bits & 0x3FF:
            result = korvid.Float16.to_float(bits)
            if not math.isnan(result):
                assert korvid.Float16.from_float(result) == bits
    for call in (lambda: korvid.Float16.to_float(1.5), lambda: korvid.Float16.from_float("1"),
                 korvid.Float16.from_float, korvid.Float16):
        with pytest.raises(TypeError):
            call()


# --- hashers --------------------------------------------------------------------

HASHERS = [
    (korvid.HashCRC32, (), "crc32", 4, 1, lambda data: "%08x" % zlib.crc32(data)),
    (korvid.HashMD5, (), "md5", 16, 64, lambda data: hashlib.md5(data).hexdigest()),
    (korvid.HashSHA1, (), "sha1", 20, 64, lambda data: hashlib.sha1(data).hexdigest()),
    (korvid.HashSHA256, (), "sha256", 32, 64, lambda data: hashlib.sha256(data).hexdigest()),
    (korvid.HashSHA3, (), "sha3_256", 32, 136, lambda data: hashlib.sha3_256(data).hexdigest()),
    (korvid.HashSHA3, ("224",), "sha3_224", 28, 144, lambda data: hashlib.sha3_224(data).hexdigest()),
    (korvid.HashSHA3, ("384",), "sha3_384", 48, 104, lambda data: hashlib.sha3_384(data).hexdigest()),
    (korvid.HashSHA3, ("512",), "sha3_512", 64, 72, lambda data: hashlib.sha3_512(data).hexdigest()),
]


@pytest.mark.parametrize("cls, args, name, digest_size, block_size, reference", HASHERS)
def test_hashers(cls, args, name, digest_size, block_size, reference):
    data = b"the quick brown fox" * 7
    hasher = cls(*args)
    assert (hasher.name(), hasher.digest_size(), hasher.block_size()) == (name, digest_size, block_size)
    fresh = hasher.hexdigest()
    hasher.update(blob(data[:10]))
    hasher.update(blob=blob(b""))
    hasher.hashing().update(blob(data[10:]))
    assert hasher.hexdigest() == reference(data) == hasher.hashing().hexdigest()
    assert bytes(hasher.digest()) == bytes.fromhex(reference(data))
    assert isinstance(hasher.digest(), korvid.ValueBlob)
    once = cls.hash(blob(data), *args) if args else cls.hash(blob=blob(data))
    assert once == reference(data)
    hasher.reset()
    assert hasher.hexdigest() == fresh == cls(*args).hexdigest()
    with pytest.raises(TypeError):
        hasher.update(data)


@pytest.mark.parametrize("bits, error", [
    (256, TypeError), ("128", ValueError), ("0256", ValueError), ("", ValueError), ("256 ", ValueError)])
def test_sha3_width_is_one_of_four_texts(bits, error):
    with pytest.raises(error) as raised:
        korvid.HashSHA3(bits)
    with pytest.raises(error):
        korvid.HashSHA3.hash(blob(b"x"), bits)
    if error is ValueError:
        assert str(raised.value) == "bits must be 224, 256, 384 or 512."


def test_hashers_ignore_constructor_arguments_and_hashing_has_no_statics():
    assert korvid.HashCRC32(1, 2, key="x").hexdigest() == "00000000"
    assert not hasattr(korvid.Hashing, "hash") and not hasattr(korvid.Hashing, "hashing")
    assert not isinstance(korvid.HashMD5(), korvid.Hashing)
    with pytest.raises(TypeError):
        korvid.Hashing()


def test_hashing_feeds_the_hex_digests_of_values():
    hasher = korvid.HashSHA256()
    text = korvid.Value.hexdigest(korvid.ValueInt32(7), hashing=hasher.hashing())
    assert text == hasher.hexdigest() and len(text) == 64
    assert korvid.Type.hexdigest(korvid.Type.INT32, hashing=korvid.HashMD5().hashing()) != text


# --- loggers ----------------------------------------------------------------------

def test_level_constants():
    assert [getattr(korvid.Logging, name) for name in
            ["LEVEL_ALL", "LEVEL_DEBUG", "LEVEL_INFO", "LEVEL_WARNING", "LEVEL_ERROR", "LEVEL_CRITICAL"]] == \
        [0, 10, 20, 30, 40, 50]


def test_report_keeps_lines_at_or_above_its_level():
    report = korvid.LoggerReport(20)
    view, other = report.logging(), report.logging()
    assert view is not other
    view.debug("a")
    view.info("b")
    other.critical(message="c")
    assert report.messages() == ["INF:b", "CRI:c"]
    assert report.messages() is not report.messages()


@pytest.mark.parametrize("level, line", [(0, "MSG:m"), (7, "MSG:m"), (10, "DBG:m"), (29, "INF:m"), (39, "WNG:m"),
                                         (49, "ERR:m"), (50, "CRI:m"), (200, "CRI:m"), (255, "CRI:m")])
def test_level_names(level, line):
    report = korvid.LoggerReport()
    report.logging().log(level, "m")
    assert report.messages() == [line]


@pytest.mark.parametrize("call, error", [
    (lambda: korvid.LoggerReport(256), OverflowError), (lambda: korvid.LoggerReport(-1), OverflowError),
    (lambda: korvid.LoggerNull(level="1"), TypeError), (lambda: korvid.LoggerReport().logging().log(300, "m"),
                                                        OverflowError),
    (lambda: korvid.LoggerReport().logging().info(5), TypeError),
    (lambda: korvid.LoggerReport().logging().info("a\0b"), ValueError), (korvid.Logging, TypeError)])
def test_logging_argument_errors(call, error):
    with pytest.raises(error):
        call()


def test_null_logger_drops_everything():
    korvid.LoggerNull().logging().critical("nothing")


def test_create_bridges_any_object_with_a_log_attribute():
    class Collector:
        def __init__(self):
            self.seen = []

        def log(self, level, message):
            self.seen.append((level, message))

    collector = Collector()
    logging = korvid.Logging.create(collector)
    logging.log(0, "zero")
    logging.warning("w")
    assert collector.seen == [(0, "zero"), (30, "w")]

    class Raising:
        def log(self, level, message):
            raise RuntimeError("boom")

    assert korvid.Logging.create(Raising()).error("x") is None

    class NotCallable:
        log = 5

    assert korvid.Logging.create(object=NotCallable()).info("dropped") is None
    with pytest.raises(TypeError) as raised:
        korvid.Logging.create(5)
    assert str(raised.value) == "the method log is not implemented by int."


def test_console_logger_writes_to_standard_output(capfd):
    korvid.LoggerConsole().logging().warning("disk")
    korvid.LoggerConsole(40).logging().warning("hidden")
    # The runtime writes through C stdio, which Python does not flush.
    import ctypes
    ctypes.CDLL(None).fflush(None)
    assert capfd.readouterr().out == "WNG:disk\n"


def test_reference_counts_stay_steady():
    report = korvid.LoggerReport()
    data = blob(b"abc")
    before = sys.getrefcount(report), sys.getrefcount(data)
    for _ in range(100):
        report.logging().info("x")
        korvid.HashMD5.hash(data)
        korvid.HashSHA3().hashing().update(data)
    assert (sys.getrefcount(report), sys.getrefcount(data)) == before


# --- progress delegates -------------------------------------------------------------

def test_default_step_ignores_its_arguments():
    delegate = korvid.StepperDelegate()
    assert delegate.step() is None
    assert delegate.step("Copying Blobs...", 0.5) is None
    assert delegate.step(1, 2, 3, x=4) is None
    with pytest.raises(TypeError):
        korvid.StepperDelegate(1)

    class Progress(korvid.StepperDelegate):
        def step(self, action, percent):
            return (action, percent)

    assert isinstance(Progress(), korvid.StepperDelegate)
    assert Progress().step("a", 0.25) == ("a", 0.25)


@pytest.mark.skipif(not hasattr(korvid, "Definitions"), reason="korvid.Definitions is not built yet")
def test_registry_arguments_take_the_const_view():
    registry = korvid.Definitions()
    for call in (lambda d: korvid.Fuzzer(d, 1), korvid.KeyNamer,
                 lambda d: korvid.KeyHelper.attachments(korvid.Type.INT32, d)):
        with pytest.raises(TypeError):
            call(registry)
        call(registry.const())
