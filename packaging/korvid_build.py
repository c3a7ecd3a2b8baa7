"""The build backend of `pip install .`: builds the module korvid with the
project's own CMake and packs it in a wheel. It needs nothing from an index:
pyproject.toml lists no build requirements, and this file is all the backend.

The module is built for the interpreter that runs pip (a virtual
environment's base interpreter). A checkout whose plain tree build/ is for
that interpreter, or holds a module of its ABI, builds there, so the module
that scripts/build made is reused as it is; otherwise the module builds in a
tree of its own, build-pip-<interpreter>/, without the tests and tools, which
is removed once the module is read. It lies in the checkout because the
compiler cache hashes paths relative to the checkout: a later build there
finds what this one compiled, where one in a temporary folder elsewhere would
compile everything again.
"""

import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The module's name, and the distribution's (pyproject.toml).
NAME = "korvid"


def _read(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return f.read()


def _project():
    """The [project] table of pyproject.toml: the name, summary, readme and
    interpreters of the metadata."""
    try:
        import tomllib
    except ImportError:
        raise RuntimeError("korvid: the module needs CPython 3.11 or later") from None
    with open(os.path.join(ROOT, "pyproject.toml"), "rb") as f:
        return tomllib.load(f)["project"]


def version():
    """The binding package's version: the runtime's MAJOR.MINOR and the
    binding's own PATCH, as korvid.version() answers."""
    runtime = re.search(r"project\(korvid VERSION (\d+)\.(\d+)\.\d+", _read("CMakeLists.txt"))
    patch = re.search(r"set\(KORVID_PYTHON_PATCH (\d+)\)", _read("python/CMakeLists.txt"))
    if not runtime or not patch:
        raise RuntimeError("korvid: the version is not found in CMakeLists.txt and python/CMakeLists.txt")
    return f"{runtime.group(1)}.{runtime.group(2)}.{patch.group(1)}"


def _interpreter():
    """The interpreter the module is for: a virtual environment's base one,
    which holds the headers."""
    return os.path.realpath(getattr(sys, "_base_executable", None) or sys.executable)


def _tag():
    if sys.implementation.name != "cpython":
        raise RuntimeError(f"korvid: the module is built for CPython, not {sys.implementation.name}")
    python = f"cp{sys.version_info.major}{sys.version_info.minor}"
    abi = python + ("d" if sysconfig.get_config_var("Py_DEBUG") else "")
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    return f"{python}-{abi}-{platform}"


def _cached(build, name):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def _build_folder(interpreter):
    """The plain tree when it is for this interpreter's ABI (a module of
    CPython 3.11.2 loads in 3.11.7): the module it built is taken as it is."""
    plain = os.path.join(ROOT, "build")
    if _cached(plain, "KORVID_SANITIZE") == "OFF":
        configured = _cached(plain, "Python3_EXECUTABLE")
        built = os.path.join(plain, "korvid_python", NAME + sysconfig.get_config_var("EXT_SUFFIX"))
        if os.path.isfile(built) or (configured and os.path.realpath(configured) == interpreter):
            return plain, []
    return os.path.join(ROOT, f"build-pip-{sys.implementation.cache_tag}"), [
        "-DKORVID_TESTS=OFF", "-DKORVID_TOOLS=OFF", f"-DPython3_EXECUTABLE={interpreter}"]


def _run(command):
    print("korvid:", " ".join(command), flush=True)
    subprocess.run(command, check=True, stdout=sys.stderr)


def _build_module():
    """The module's file name and bytes; a tree of the backend's own is
    removed, built or not."""
    interpreter = _interpreter()
    build, options = _build_folder(interpreter)
    try:
        if options and _cached(build, "Python3_EXECUTABLE") != interpreter:
            generator = ["-G", "Ninja"] if _on_path("ninja") else []
            _run(["cmake", "-S", ROOT, "-B", build, *generator, *options])
        _run(["cmake", "--build", build, "--target", "korvid_python"])
        module = os.path.join(build, "korvid_python", NAME + sysconfig.get_config_var("EXT_SUFFIX"))
        if not os.path.isfile(module):
            raise RuntimeError(f"korvid: the build made no {module}")
        with open(module, "rb") as f:
            return os.path.basename(module), f.read()
    finally:
        if options:
            shutil.rmtree(build, ignore_errors=True)


def _on_path(program):
    return any(os.access(os.path.join(folder, program), os.X_OK)
               for folder in os.environ.get("PATH", "").split(os.pathsep) if folder)


def _metadata():
    """The package's metadata, the README as its description."""
    project = _project()
    fields = [("Metadata-Version", "2.1"), ("Name", project["name"]), ("Version", version()),
              ("Summary", project["description"]), ("Requires-Python", project["requires-python"]),
              ("Description-Content-Type", "text/markdown")]
    return "".join(f"{field}: {value}\n" for field, value in fields) + "\n" + _read(project["readme"])


def _wheel_text():
    return f"Wheel-Version: 1.0\nGenerator: korvid_build\nRoot-Is-Purelib: false\nTag: {_tag()}\n"


def _dist_info():
    return f"{NAME}-{version()}.dist-info"


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


# The hooks pip calls (PEP 517).

def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    folder = os.path.join(metadata_directory, _dist_info())
    os.makedirs(folder, exist_ok=True)
    for name, text in (("METADATA", _metadata()), ("WHEEL", _wheel_text())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    return _dist_info()


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    files = [_build_module()]
    wheel = f"{NAME}-{version()}-{_tag()}.whl"
    files += [(f"{_dist_info()}/METADATA", _metadata().encode()), (f"{_dist_info()}/WHEEL", _wheel_text().encode())]
    record = "".join(_record_line(name, data) for name, data in files) + f"{_dist_info()}/RECORD,,\n"
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel), "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if name.endswith(".so") else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
        archive.writestr(f"{_dist_info()}/RECORD", record)
    return wheel


def build_sdist(sdist_directory, config_settings=None):
    """The files git tracks, with the metadata."""
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True, capture_output=True).stdout
    base = f"{NAME}-{version()}"
    sdist = base + ".tar.gz"
    with tarfile.open(os.path.join(sdist_directory, sdist), "w:gz", format=tarfile.PAX_FORMAT) as archive:
        for name in sorted(filter(None, listed.decode().split("\0"))):
            archive.add(os.path.join(ROOT, name), arcname=f"{base}/{name}", recursive=False)
        data = _metadata().encode()
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        info.size = len(data)
        archive.addfile(info, io.BytesIO(data))
    return sdist
