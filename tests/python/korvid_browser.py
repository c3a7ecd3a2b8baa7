"""Loads a page in headless Chromium and hands back its DOM as the browser
built it, after any script ran, so that tests can tell which texts stayed
text. Tests that use it skip when the browser is not installed."""
import html.parser
import os
import shutil
import signal
import subprocess
import tempfile

import pytest

BROWSER = shutil.which("chromium-headless-shell")

HOSTILE = [
    '</title><script>document.title="pwned"</script>',
    "<img src=x onerror=\"document.title='pwned'\">",
    "\"'><script>document.title='pwned'</script>",
    "</details></span><b onmouseover=alert(1)>&amp;</b>",
]

needs_browser = pytest.mark.skipif(BROWSER is None, reason="chromium-headless-shell is not installed")


class Dom(html.parser.HTMLParser):
    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.tags, self.attributes, self.texts, self._open = [], [], [], []
        self.title = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attributes.extend(name for name, _ in attrs)
        self._open.append(tag)

    def handle_endtag(self, tag):
        if tag in self._open:
            while self._open.pop() != tag:
                pass

    def handle_data(self, data):
        self.texts.append(data)
        if self._open and self._open[-1] == "title":
            self.title = (self.title or "") + data

    def text(self):
        return "".join(self.texts)


def browser_environment():
    """This environment without the sanitizers' preloads: the browser is not
    what the sanitized suites test, and it hangs with their runtimes loaded."""
    return {name: value for name, value in os.environ.items()
            if name not in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS", "PYTHONMALLOC")}


def load(page):
    """The DOM of page once the browser has loaded it (and run any script)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "page.html")
        with open(path, "w", encoding="utf-8") as out:
            out.write(page)
        # In a session of its own, so that a browser past its time goes with
        # every process it started, not the first alone.
        browser = subprocess.Popen([BROWSER, "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    f"--user-data-dir={folder}/profile", "--dump-dom", "file://" + path],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   env=browser_environment(), start_new_session=True)
        try:
            out, err = browser.communicate(timeout=120)
        finally:
            try:
                os.killpg(browser.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            browser.wait()
        if browser.returncode != 0:
            raise subprocess.CalledProcessError(browser.returncode, browser.args, out, err)
    return Dom(out)


def assert_inert(dom, texts):
    """No element or handler came from the texts, and each is there as text."""
    assert "script" not in dom.tags and "img" not in dom.tags and "b" not in dom.tags
    assert not any(name.startswith("on") for name in dom.attributes)
    assert dom.title is None or "pwned" not in dom.title or dom.title in texts
    for text in texts:
        assert text in dom.text(), text
