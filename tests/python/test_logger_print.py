"""korvid.LoggerPrint: construction, its class and the Logging it hands out."""
import contextlib
import io

import pytest

import korvid


def test_class():
    assert korvid.LoggerPrint.__text_signature__ == "(level=0)"
    assert korvid.LoggerPrint.__doc__ == (
        "Logs through Python's built-in print, so the output follows sys.stdout\n"
        "and any redirection placed on it.")
    assert korvid.LoggerPrint.logging.__doc__ == "Return the Logging interface."
    assert korvid.LoggerPrint.__basicsize__ == korvid.Error.__basicsize__  # head and one holder
    with pytest.raises(TypeError):
        class Derived(korvid.LoggerPrint):
            pass


@pytest.mark.parametrize("args, kwargs", [((), {}), ((5,), {}), ((), {"level": 255}), ((0,), {})])
def test_constructor_accepts(args, kwargs):
    assert isinstance(korvid.LoggerPrint(*args, **kwargs), korvid.LoggerPrint)


@pytest.mark.parametrize("args, kwargs, error", [
    ((256,), {}, OverflowError),
    ((), {"level": -1}, OverflowError),
    (("20",), {}, TypeError),
    ((1.5,), {}, TypeError),
    ((None,), {}, TypeError),
    ((), {"lvl": 1}, TypeError),
    ((1, 2), {}, TypeError),
])
def test_constructor_refuses(args, kwargs, error):
    with pytest.raises(error):
        korvid.LoggerPrint(*args, **kwargs)


def test_logging_shares_the_logger():
    logger = korvid.LoggerPrint(20)
    if not hasattr(korvid, "Logging"):
        with pytest.raises(RuntimeError, match="^korvid.Logging is not part of this build of korvid$"):
            logger.logging()
        return
    logging = logger.logging()
    assert isinstance(logging, korvid.Logging)
    del logger  # the Logging keeps the logger alive
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        logging.debug("hidden")
        logging.info("shown")
        logging.critical("last")
    assert out.getvalue() == "20:shown\n50:last\n"
