"""The bridges through which the runtime calls Python objects: the logging
and stepper bridges and the print logger, called from the runtime side."""
import builtins
import contextlib
import gc
import io
import sys
import weakref

import pytest

import korvid
import korvid_testing as t


class Recorder:
    def __init__(self, fail=False):
        self.calls = []
        self.fail = fail

    def log(self, level, message):
        self.calls.append((level, message))
        if self.fail:
            raise ValueError("log failed")

    def step(self, label, progress):
        self.calls.append((label, progress))
        if self.fail:
            raise ValueError("step failed")


def printed(target, messages):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        t.log(target, messages)
    return out.getvalue()


@pytest.mark.parametrize("level, messages, expected", [
    (20, [(10, b"hidden"), (20, b"info"), (50, b"crit")], "20:info\n50:crit\n"),
    (0, [(0, b"zero"), (10, b"debug"), (255, b"top")], "0:zero\n10:debug\n255:top\n"),
    (255, [(254, b"hidden"), (255, b"only")], "255:only\n"),
    (0, [(7, b"a\0b")], "7:a\0b\n"),  # the whole text, NUL included
    (0, [(7, "\u00e9t\u00e9".encode())], "7:\u00e9t\u00e9\n"),
    (0, [(7, b"bad \xff byte")], "7:bad \ufffd byte\n"),  # not UTF-8: shown replaced
])
def test_logger_print(level, messages, expected):
    assert printed(korvid.LoggerPrint(level), messages) == expected


def test_logger_print_follows_sys_stdout(capsys):
    logger = korvid.LoggerPrint()
    t.log(logger, [(30, b"to the captured stdout")])
    assert capsys.readouterr().out == "30:to the captured stdout\n"


def test_logger_print_error_reaches_the_caller(monkeypatch):
    calls = []

    def failing_print(*args):
        calls.append(args)
        raise ValueError("print failed")

    monkeypatch.setattr(builtins, "print", failing_print)
    with pytest.raises(ValueError, match="^print failed$"):
        t.log(korvid.LoggerPrint(), [(20, b"one"), (20, b"two")])
    assert calls == [("20:one",)]  # nothing more is printed while the error is pending


def test_logger_print_without_print(monkeypatch):
    monkeypatch.delattr(builtins, "print")
    assert t.log(korvid.LoggerPrint(), [(20, b"nowhere")]) is None


def test_logging_bridge():
    recorder = Recorder()
    t.log(recorder, [(0, b"all"), (10, b"debug"), (255, b"top"), (20, b"cut\0here"),
                     (30, b"bad \xff"), (40, "\u00e9".encode())])
    # No threshold of its own; the message ends at its first NUL, and one
    # that is not UTF-8 never reaches log.
    assert recorder.calls == [(0, "all"), (10, "debug"), (255, "top"), (20, "cut"), (40, "\u00e9")]


@pytest.mark.parametrize("target", [Recorder(fail=True), object(), type("NotCallable", (), {"log": 5})()])
def test_logging_bridge_is_silent(target):
    assert t.log(target, [(20, b"one"), (20, b"two")]) is None
    if isinstance(target, Recorder):
        assert target.calls == [(20, "one"), (20, "two")]  # the next message still arrives


def test_stepper_bridge():
    recorder = Recorder()
    t.step(recorder, 4, b"Copy")
    assert recorder.calls == [("Copy", 0.0), ("Copy", 0.25), ("Copy", 0.5), ("Copy", 0.75), ("Copy", 1.0)]
    assert all(type(progress) is float for _, progress in recorder.calls)
    recorder = Recorder()
    t.step(recorder, 3, b"cut\0here")
    assert recorder.calls[0] == ("cut", 0.0)
    assert recorder.calls[1][1] == pytest.approx(1 / 3)  # a single-precision fraction, widened


@pytest.mark.parametrize("target", [Recorder(fail=True), object()])
def test_stepper_bridge_is_silent(target):
    assert t.step(target, 2, b"Sync") is None
    if isinstance(target, Recorder):
        assert [label for label, _ in target.calls] == ["Sync"] * 3  # called again at each change


class Target(Recorder):
    pass


def test_a_bridge_keeps_its_object_alive():
    target = Target()
    alive = weakref.ref(target)
    share = t.logging_share(target)
    del target
    gc.collect()
    assert alive() is not None
    t.log(share, [(20, b"still here")])
    assert alive().calls == [(20, "still here")]
    del share
    assert alive() is None


def test_a_share_keeps_the_print_logger_alive():
    logger = korvid.LoggerPrint(10)
    share = t.logging_share(logger)
    del logger
    assert printed(share, [(5, b"hidden"), (10, b"kept")]) == "10:kept\n"


def test_reference_counts_stay_balanced():
    recorder = Recorder()
    logger = korvid.LoggerPrint()
    counts = sys.getrefcount(recorder), sys.getrefcount(logger), sys.getrefcount(None)
    for _ in range(1000):
        t.log(recorder, [(20, b"x")])
        t.step(recorder, 1, b"s")
        printed(logger, [(0, b"")])
        share = t.logging_share(recorder)
        del share
    del recorder.calls[:]
    assert (sys.getrefcount(recorder), sys.getrefcount(logger)) == counts[:2]
    assert abs(sys.getrefcount(None) - counts[2]) < 100


def test_reentrant_marks():
    # Only the loggers that call Python are refused where threads run
    # without the interpreter lock.
    assert t.reentrant() == {"LoggerPrint": True, "LoggingBridge": True, "StepperBridge": False,
                             "LoggerConsole": False}
