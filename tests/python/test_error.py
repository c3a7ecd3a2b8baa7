"""korvid.Error and the text of korvid.KorvidError."""
import os
import socket
import subprocess
import sys

import pytest

import korvid


def test_fields():
    error = korvid.Error("Korvid.Test", "TestErrors", 7, "it broke: twice")
    assert (error.component(), error.domain(), error.code(), error.message()) == \
        ("Korvid.Test", "TestErrors", 7, "it broke: twice")
    assert error.hostname() in (socket.gethostname(), "noname")
    assert error.explained().endswith(" shouting it broke: twice [TestErrors:7].")
    assert korvid.Error.parse(error.explained()) is None


def test_process_name_applies_to_later_errors():
    before = korvid.Error("m", "d", 1, "x")
    assert before.process_name() == "pid(%d)" % os.getpid()
    korvid.Error.set_process_name("worker")
    try:
        assert korvid.Error("m", "d", 1, "x").process_name() == "worker"
        assert before.process_name() == "pid(%d)" % os.getpid()
    finally:
        korvid.Error.set_process_name("pid(%d)" % os.getpid())


def test_raised_error_parses_back():
    with pytest.raises(korvid.KorvidError) as caught:
        korvid.TypeKey(korvid.Type.INT64)
    error = korvid.Error.parse(str(caught.value))
    assert (error.component(), error.domain(), error.code()) == ("Korvid.TypeKey", "TypeErrors", 0)
    assert error.message() == "expected a concept, a club or any_concept, got int64 [make]."


@pytest.mark.parametrize("text, expected", [
    ("[p@h]:C:D:5:a:b:c", ("C", "D", 5, "a:b:c")),  # a message with colons survives
    ("no colons at all", None),
    ("[p@h]:C:D:5", None),  # only four parts
    ("p@h:C:D:5:m", None),  # first part not bracketed
    ("[ph]:C:D:5:m", None),  # no at sign
])
def test_parse(text, expected):
    error = korvid.Error.parse(text)
    if expected is None:
        assert error is None
    else:
        assert (error.component(), error.domain(), error.code(), error.message()) == expected


@pytest.mark.parametrize("text", ["[p@h]:C:D:x:m", "[p@h]:C:D:99999999999:m"])
def test_parse_of_unreadable_code(text):
    with pytest.raises(korvid.KorvidError, match="^exception stoi$"):
        korvid.Error.parse(text)


@pytest.mark.parametrize("args", [("m", "d", 2**31, "x"), ("m", "d", "7", "x"), ("m", "d", 7)])
def test_constructor_arguments(args):
    with pytest.raises((TypeError, OverflowError)):
        korvid.Error(*args)


def test_not_an_exception_and_identity_equality():
    error = korvid.Error("m", "d", 1, "x")
    with pytest.raises(TypeError):
        raise error
    assert error == error
    assert error != korvid.Error("m", "d", 1, "x")


def test_text_with_nul_refused():
    with pytest.raises(ValueError):
        korvid.Error("m\0n", "d", 1, "x")
    with pytest.raises(ValueError):
        korvid.Error.parse("[p@h]:C:D:5:m\0")


SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
# Room for more elements than an address space holds: the request fails at
# once, on any machine, with nothing committed.
TOO_MANY = range(10**15)


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's operator new ends the process when it fails, "
                                      "allocator_may_return_null or not")
@pytest.mark.parametrize("type_", [
    korvid.TypeVector(korvid.Type.INT8),
    # A variant's alternative that ran out of memory is no reason to try the next.
    korvid.TypeVariant([korvid.TypeVector(korvid.Type.INT8), korvid.Type.STRING]),
])
def test_memory_failure_is_memory_error(type_):
    with pytest.raises(MemoryError):
        korvid.Value.create(type_, TOO_MANY)


# A JSON text of 4 Mi numbers decoded under a limit of the address space
# that leaves it more room each time, from too little to read the text to
# enough for all of it: what the decode reads last is where room runs out.
DECODES_UNDER_LIMITS = """
import os, resource, sys, korvid
text = "[" + "0," * (4 << 20) + "0]"
if sys.argv[1] == "value":
    decode = lambda: korvid.Value.json_decode(text, korvid.TypeVector(korvid.Type.INT8), korvid.Definitions().const())
else:
    decode = lambda: korvid.KTLDefinitions.json_decode(text)
unlimited = (resource.RLIM_INFINITY, resource.RLIM_INFINITY)
for room in range(8 << 20, 200 << 20, 16 << 20):
    with open("/proc/self/statm") as statm:
        mapped = int(statm.read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
    resource.setrlimit(resource.RLIMIT_AS, (mapped + room, resource.RLIM_INFINITY))
    try:
        decode()
        outcome = "decoded"
    except MemoryError:
        outcome = "MemoryError"
    except korvid.KorvidError as error:
        outcome = str(error)
    resource.setrlimit(resource.RLIMIT_AS, unlimited)
    print(outcome, flush=True)
"""


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's operator new ends the process when it fails")
@pytest.mark.parametrize("decoder", ["value", "ktl"])
def test_a_decode_out_of_room_raises_memory_error(decoder):
    """A failed allocation while the text is read is no fault of the
    document: MemoryError, as elsewhere, never the decoder's
    "malformed document"."""
    out = subprocess.run([sys.executable, "-c", DECODES_UNDER_LIMITS, decoder], capture_output=True, text=True,
                         timeout=120)
    outcomes = out.stdout.splitlines()
    assert len(outcomes) == 12, out.stdout + out.stderr
    assert "MemoryError" in outcomes
    assert not [outcome for outcome in outcomes if "bad_alloc" in outcome]
