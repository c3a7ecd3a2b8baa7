"""The bridges through which the runtime calls Python objects: the logging,
stepper and commit store notifying bridges and the print logger, called from
the runtime side."""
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


def none_count():
    """None's count without the interpreter's type cache, whose empty slots
    each hold None: a lookup by a name the cache has not seen takes one."""
    sys._clear_type_cache()
    return sys.getrefcount(None)


def test_reference_counts_stay_balanced():
    recorder = Recorder()
    logger = korvid.LoggerPrint()
    counts = sys.getrefcount(recorder), sys.getrefcount(logger), none_count()
    for _ in range(1000):
        t.log(recorder, [(20, b"x")])
        t.step(recorder, 1, b"s")
        printed(logger, [(0, b"")])
        share = t.logging_share(recorder)
        del share
    del recorder.calls[:]
    assert (sys.getrefcount(recorder), sys.getrefcount(logger)) == counts[:2]
    assert abs(none_count() - counts[2]) < 100


def test_reentrant_marks():
    # Only the loggers that call Python are refused where threads run
    # without the interpreter lock.
    assert t.reentrant() == {"LoggerPrint": True, "LoggingBridge": True, "StepperBridge": False,
                             "NotifyingBridge": False, "LoggerConsole": False}


NOTIFICATIONS = ["notify_database_did_open", "notify_database_did_close", "notify_state_did_change",
                 "notify_definitions_did_change", "notify_stop_live", "notify_reset_database",
                 "notify_database_will_reset", "notify_database_did_reset"]


class Notifier:
    def __init__(self, failing=()):
        self.calls = []
        self.failing = failing

    def _heard(self, name, *arguments):
        self.calls.append((name,) + arguments)
        if name in self.failing:
            raise ValueError(name + " failed")
        return "ignored"

    def notify_dispatch_error(self, error):
        return self._heard("notify_dispatch_error", error)


for _name in NOTIFICATIONS:
    setattr(Notifier, _name, lambda self, _name=_name: self._heard(_name))


def dispatch_error(message="a message: with colons [dispatch].", code=7):
    return ("notify_dispatch_error", "Korvid.CommitStore", "CommitStoreErrors", code, message)


def test_each_notification_reaches_its_method():
    notifier = Notifier()
    assert t.notify(notifier, NOTIFICATIONS + list(reversed(NOTIFICATIONS))) is None
    assert notifier.calls == [(name,) for name in NOTIFICATIONS + list(reversed(NOTIFICATIONS))]


@pytest.mark.parametrize("message, code", [
    ("a message: with colons [dispatch].", 7),
    ("", 0),
    ("\u00e9t\u00e9", -2),
    ("wide code", 2**31 - 1),
])
def test_dispatch_error_arrives_as_a_korvid_error(message, code):
    notifier = Notifier()
    t.notify(notifier, ["notify_stop_live", dispatch_error(message, code), "notify_stop_live"])
    assert [call[0] for call in notifier.calls] == ["notify_stop_live", "notify_dispatch_error", "notify_stop_live"]
    error = notifier.calls[1][1]
    assert type(error) is korvid.Error
    assert (error.component(), error.domain(), error.code(), error.message()) == (
        "Korvid.CommitStore", "CommitStoreErrors", code, message)
    assert error.hostname() != ""


def test_each_dispatch_error_is_a_new_object():
    notifier = Notifier()
    t.notify(notifier, [dispatch_error("one"), dispatch_error("two")])
    first, second = (call[1] for call in notifier.calls)
    assert first is not second
    assert (first.message(), second.message()) == ("one", "two")
    # The bridge kept no reference of its own: only the record and the
    # argument of getrefcount hold the error.
    del notifier.calls[:1]
    assert sys.getrefcount(second) == 3  # the record, `second`, the argument


@pytest.mark.parametrize("failing", [NOTIFICATIONS[0], "notify_dispatch_error", NOTIFICATIONS[-1]])
def test_a_raising_method_fails_the_binding_call(failing):
    # The store is not thrown into; the error stays pending, nothing more is
    # notified in that call, and the call ends with the error.
    notifier = Notifier(failing=(failing,))
    sent = NOTIFICATIONS[:1] + [dispatch_error()] + NOTIFICATIONS[-1:]
    with pytest.raises(ValueError, match="^%s failed$" % failing):
        t.notify(notifier, sent + sent)
    order = ["notify_database_did_open", "notify_dispatch_error", "notify_database_did_reset"]
    assert [call[0] for call in notifier.calls] == order[:order.index(failing) + 1]
    # The next call notifies again.
    del notifier.calls[:]
    notifier.failing = ()
    t.notify(notifier, NOTIFICATIONS[:1])
    assert notifier.calls == [(NOTIFICATIONS[0],)]


@pytest.mark.parametrize("target, exception", [
    (object(), AttributeError),
    (type("NotCallable", (), {name: 5 for name in NOTIFICATIONS + ["notify_dispatch_error"]})(), TypeError),
])
@pytest.mark.parametrize("sent", [NOTIFICATIONS[2:3], [dispatch_error()]])
def test_a_missing_method_fails_like_a_raising_one(target, exception, sent):
    with pytest.raises(exception):
        t.notify(target, sent)


def test_notifying_reference_counts_stay_balanced():
    notifier = Notifier()
    failing = Notifier(failing=("notify_dispatch_error",))
    # Garbage collected during the loop would let go of references to None
    # that the loop never took.
    gc.collect()
    counts = sys.getrefcount(notifier), sys.getrefcount(failing), none_count()
    for _ in range(1000):
        t.notify(notifier, NOTIFICATIONS + [dispatch_error()])
        with pytest.raises(ValueError):
            t.notify(failing, [dispatch_error()])
        del notifier.calls[:], failing.calls[:]
    # The loop's own garbage (the caught exceptions' frames) goes first too.
    gc.collect()
    assert (sys.getrefcount(notifier), sys.getrefcount(failing)) == counts[:2]
    assert abs(none_count() - counts[2]) < 100


# The type cache keeps the name object its last lookup was made with: a
# bridge that looks its method up by the one interned name leaves the cache
# holding that object, where a new string at each call would leave another.
# (The functions are taken before the counts: looking up t.log on the module
# is a lookup by the name too.)
@pytest.mark.parametrize("call, target, arguments, name", [
    (t.log, Recorder, ([(20, b"x")] * 20,), "log"),
    (t.step, Recorder, (20, b"s"), "step"),
    (t.notify, Notifier, (NOTIFICATIONS[:1] * 20,), NOTIFICATIONS[0]),
    (t.notify, Notifier, ([dispatch_error()] * 20,), "notify_dispatch_error"),
])
def test_bridges_look_their_methods_up_by_one_interned_name(call, target, arguments, name):
    interned = sys.intern(name)
    if sys.getrefcount(interned) > 2**29:
        pytest.skip("interned names are immortal here: the cache counts no reference to them")
    call(target(), *arguments)
    sys._clear_type_cache()
    held = sys.getrefcount(interned)
    call(target(), *arguments)
    assert sys.getrefcount(interned) == held + 1


def test_the_notifying_bridge_releases_its_object():
    notifier = Notifier()
    alive = weakref.ref(notifier)
    t.notify(notifier, NOTIFICATIONS[:1])
    del notifier
    assert alive() is None
