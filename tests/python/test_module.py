"""The module as import leaves it: functions, exception class, registration
order of the classes built so far and the sealed bases."""
import pathlib
import re

import pytest

import korvid

# Every class of the module, in the fixed registration order; a build
# registers those whose binding files exist, in this order.
ORDER = [
    "Type", "TypeVoid", "TypeBool", "TypeUInt8", "TypeUInt16", "TypeUInt32", "TypeUInt64", "TypeInt8", "TypeInt16",
    "TypeInt32", "TypeInt64", "TypeFloat", "TypeDouble", "TypeBlobId", "TypeCommitId", "TypeUUId", "TypeString",
    "TypeBlob", "TypeVec", "TypeMat", "TypeTuple", "TypeOptional", "TypeVector", "TypeSet", "TypeMap",
    "TypeXArray", "TypeAny", "TypeVariant", "TypeEnumerationCase", "TypeEnumerationDescriptor", "TypeEnumeration",
    "TypeStructureField", "TypeStructureDescriptor", "TypeStructure", "TypeKey", "TypeConcept", "TypeClub",
    "TypeAnyConcept", "Attachment", "NameSpace", "TypeName", "Definitions", "DefinitionsConst",
    "DefinitionsInspector", "DefinitionsCollector", "DefinitionsExtendInfo", "Value", "ValueVoid", "ValueBool",
    "ValueUInt8", "ValueUInt16", "ValueUInt32", "ValueUInt64", "ValueInt8", "ValueInt16", "ValueInt32",
    "ValueInt64", "ValueFloat", "ValueDouble", "ValueBlobId", "ValueCommitId", "ValueUUId", "ValueString",
    "ValueBlob", "BlobView", "BlobEncoderLayout", "BlobEncoder", "BlobArray", "BlobArrayBuilder",
    "BlobPackDescriptor", "BlobPackBuilder", "BlobPack", "BlobPackRegion", "ValueVec", "ValueMat", "ValueTuple",
    "ValueTupleIter", "ValueOptional", "ValueVector", "ValueVectorIter", "ValueSet", "ValueSetIter", "ValueMap",
    "ValueMapKeysIter", "ValueMapValuesIter", "ValueMapItemsIter", "ValueXArray", "ValueAny", "ValueVariant",
    "ValueKey", "KeyNamer", "KeyHelper", "ValueEnumeration", "ValueStructure", "ValueProgram", "ValueOpcode",
    "ValueOpcodeKey", "ValueOpcodeDocumentSet", "ValueOpcodeDocumentUpdate", "ValueOpcodeMapSubtract",
    "ValueOpcodeMapUnion", "ValueOpcodeMapUpdate", "ValueOpcodeSetSubtract", "ValueOpcodeSetUnion",
    "ValueOpcodeXArrayInsert", "ValueOpcodeXArrayRemove", "ValueOpcodeXArrayUpdate", "CommitEvalAction",
    "CommitStateTracing", "CommitStateTraceProgram", "CommitStateTrace", "ValueProcessorTrace",
    "ValueProcessorTraceOpcode", "Fuzzer", "FunctionPrototype", "Function", "FunctionPool",
    "FunctionPoolFunctions", "PathComponent", "PathElementInfo", "PathEntryKeyInfo", "Path", "PathConst", "SQLite",
    "Databasing", "Database", "DatabaseRemote", "DatabaseSQLite", "BlobInfo", "BlobData", "BlobLayout",
    "BlobStream", "BlobStatistics", "AttachmentGetting", "AttachmentMutating", "CommitState", "CommitStateBuilder",
    "CommitMutableState", "CommitHeader", "Commit", "CommitMergeConflict", "CommitMergeDocument",
    "CommitMergeResolution", "CommitMergeAnalysis", "CommitMergeAnalyzer", "CommitDatabasing", "CommitDatabase",
    "CommitDatabaseSQLite", "CommitDatabaseRemote", "CommitDatabaseHelper", "StepperDelegate",
    "DatabaseTransferInfo", "DatabaseToCommitDatabaseConverter", "CommitDatabaseToDatabaseConverter",
    "DatabaseCopier", "CommitDatabaseFlattener", "AttachmentMutatingFunction", "AttachmentGettingFunction",
    "AttachmentFunctionPool", "AttachmentFunctionPoolFunctions", "CommitStore", "CommitStoreNotifying",
    "CommitSynchronizer", "CommitSynchronizerInfo", "CommitSynchronizerInfoTransmit", "CommitSyncData",
    "CommitData", "CommitNode", "CommitNodeGrid", "CommitNodeGridBuilder", "ServiceRemoteFunctionPool",
    "ServiceRemoteFunctionPoolFunction", "ServiceRemoteAttachmentFunctionPool",
    "ServiceRemoteAttachmentFunctionPoolFunction", "ServiceRemote", "ServiceRemoteFunction",
    "ServiceRemoteFunctionPoolFunctions", "ServiceRemoteFunctionPools", "ServiceRemoteAttachmentFunction",
    "ServiceRemoteAttachmentFunctionPoolFunctions", "ServiceRemoteAttachmentFunctionPools", "SharedMemory",
    "Semaphore", "StreamCodecInstancing", "Codec", "StreamDecoding", "StreamEncoding", "StreamReading",
    "StreamWriting", "StreamSizing", "StreamRawReading", "StreamRawWriting", "StreamRawReader", "StreamRawWriter",
    "StreamBinaryReader", "StreamBinaryWriter", "StreamTokenBinaryReader", "StreamTokenBinaryWriter",
    "StreamReaderBlob", "StreamWriterBlob", "StreamReaderFile", "StreamWriterFile", "StreamReaderSharedMemory",
    "StreamWriterSharedMemory", "Hashing", "HashCRC32", "HashMD5", "HashSHA1", "HashSHA256", "HashSHA3",
    "KTLDefinitions", "KTLDefinitionsInspector", "KTLConcept", "KTLClub", "KTLEnumeration", "KTLEnumerationCase",
    "KTLStructure", "KTLStructureField", "KTLAttachment", "KTLType", "KTLTypeKey", "KTLTypeVec", "KTLTypeMat",
    "KTLTypeTuple", "KTLTypeOptional", "KTLTypeVector", "KTLTypeSet", "KTLTypeMap", "KTLTypeVariant",
    "KTLTypeXArray", "KTLTypeReference", "KTLFunctionPrototype", "KTLFunction", "KTLFunctionPool",
    "KTLAttachmentFunction", "KTLAttachmentFunctionPool", "KTLLiteral", "KTLLiteralList", "KTLLiteralValue",
    "KTLBuilder", "KTLBuilderPart", "KTLParseReport", "KTLParseError", "KTLSourceSpan", "KTLSourceReference",
    "KTLSourceDeclaration", "KTLSourceField", "KTLSourceCase", "KTLSourceNameSpace", "KTLSourceType",
    "KTLSourceMap", "Error", "Logging", "LoggerConsole", "LoggerNull", "LoggerReport", "LoggerPrint",
    "DocumentNode", "Html", "Float16", "BlobGetting", "DefinitionsMapper", "Cancelation", "CommitDatabaseServer",
    "Socket",
]


def test_versions():
    assert korvid.version() == (1, 2, 27)
    assert korvid.korvid_version() == (1, 2, 26)
    for function in (korvid.version, korvid.korvid_version):
        with pytest.raises(TypeError):
            function(1)


def test_versions_follow_the_build():
    # The runtime version is the project's; the binding's shares its MAJOR.MINOR.
    # The 3.14 run has the tests without the sources.
    top = pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt"
    if not top.exists():
        pytest.skip("no sources next to the tests")
    found = re.search(r"project\(korvid VERSION (\d+)\.(\d+)\.(\d+)", top.read_text())
    assert found is not None
    runtime = tuple(int(part) for part in found.groups())
    assert korvid.korvid_version() == runtime
    assert korvid.version()[:2] == runtime[:2]


def test_docstrings_start_with_signature():
    assert korvid.version.__doc__.startswith("Return this binding's package version")
    assert korvid.version.__text_signature__ == "($module)"
    assert korvid.__doc__.startswith("a slim wrapper for Korvid.\n\nKorvid is a runtime designed")


def test_registration_order():
    # The module dictionary keeps insertion order: the classes come in the
    # order they were registered, then the exception class.
    names = [name for name in vars(korvid) if name[0].isupper()]
    registered = [name for name in ORDER if name in names]
    assert names == registered + ["KorvidError"]
    assert "Type" in registered and "Value" in registered
    for name in registered:
        cls = getattr(korvid, name)
        assert cls.__module__ == "korvid" and cls.__name__ == name


def test_korvid_error_class():
    assert issubclass(korvid.KorvidError, Exception)
    assert korvid.KorvidError.__module__ == "korvid"
    assert korvid.KorvidError.__name__ == "KorvidError"
    assert korvid.KorvidError.__doc__.startswith("The exception every korvid call raises on failure.\n\n")
    assert korvid.KorvidError.__doc__.endswith(
        "Pass it\nto Error.parse(str(exc)) to read the component, domain, code and\nmessage apart.")


@pytest.mark.parametrize("base", ["Type", "TypeInt64", "TypeKey", "TypeMap", "TypeName", "TypeConcept",
                                  "TypeEnumerationDescriptor", "Error"])
def test_not_subclassable(base):
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Derived", (getattr(korvid, base),), {})


def test_sealing_keeps_inheritance():
    assert isinstance(korvid.TypeInt64(), korvid.Type)
    assert korvid.Type.__flags__ & (1 << 10) == 0  # base-type flag cleared
    assert korvid.Type.__flags__ & (1 << 7)  # still not instantiable


@pytest.mark.parametrize("name", ["Type", "TypeName", "TypeConcept", "TypeClub", "TypeEnumeration",
                                  "TypeEnumerationCase"])
def test_not_instantiable(name):
    cls = getattr(korvid, name)
    with pytest.raises(TypeError):
        cls()
    assert "Note: Not directly instantiable." in cls.__doc__


def test_method_docstrings_carry_signatures():
    # Every method of every class: a signature line the interpreter reads
    # (it moves it from __doc__ to __text_signature__), then the text.
    for name in (name for name in ORDER if hasattr(korvid, name)):
        cls = getattr(korvid, name)
        for attribute in vars(cls):
            member = getattr(cls, attribute)
            if attribute.startswith("__") or not callable(member):
                continue
            # The synchronization package stores its lines without $self.
            first = r"\(\)$" if name == "CommitSyncData" else r"\(\$(self|module|cls)"
            assert re.match(first, member.__text_signature__ or ""), (name, attribute)
            assert member.__doc__ and not member.__doc__.startswith("--"), (name, attribute)


def test_state_holds_the_classes():
    # The classes are the module's own state, which the collector walks.
    import gc
    referents = gc.get_referents(korvid)
    for name in ("Type", "ValueBool", "Socket", "KorvidError"):
        assert any(referent is getattr(korvid, name) for referent in referents), name


# Each script runs in an interpreter of its own (the module loads once per
# process) and ends by printing "ok".
LOADING = {
    # An import after the module left sys.modules gives a new module holding
    # the same classes, the process's one set of them.
    "second import shares the classes": """
import sys, korvid
first = korvid
del sys.modules["korvid"]
import korvid
assert korvid is not first
names = [name for name in vars(first) if name[:1].isupper()]
assert len(names) == 266 and [name for name in vars(korvid) if name[:1].isupper()] == names
assert all(getattr(korvid, name) is getattr(first, name) for name in names)
assert type(first.Value.deduce([1])) is korvid.ValueVector
print("ok")
""",
    # Another interpreter of the process may not load it.
    "another interpreter refused": """
import os, korvid
try:
    import _interpreters as interpreters
except ImportError:
    import _xxsubinterpreters as interpreters
done, told = os.pipe()
code = '''
import os
try:
    import korvid
    os.write(%d, b"loaded")
except ImportError:
    os.write(%d, b"refused")
''' % (told, told)
interpreters.run_string(interpreters.create(), code)
os.close(told)
assert os.read(done, 16) == b"refused"
assert korvid.ValueBool.TRUE.encoded() is True
print("ok")
""",
    # A registration that fails midway fails the import with its error, and
    # no class stays in the module; the next import succeeds.
    "failed registration leaves nothing": """
import _imp, gc, importlib.util, sys
class Clash:
    # Makes the module's dict refuse the key "ValueBool".
    def __hash__(self):
        return hash("ValueBool")
    def __eq__(self, other):
        raise LookupError("refused " + str(other))
spec = importlib.util.find_spec("korvid")
module = _imp.create_dynamic(spec)
vars(module)[Clash()] = None
try:
    _imp.exec_dynamic(module)
except LookupError as error:
    assert str(error) == "refused ValueBool", error
else:
    raise AssertionError("no failure")
left = [name for name in vars(module) if isinstance(name, str) and name[:1].isupper()]
assert left == [], left
del module
gc.collect()
import korvid
assert korvid.ValueBool.TRUE.encoded() is True and hasattr(korvid, "KorvidError")
print("ok")
""",
}


@pytest.mark.parametrize("script", LOADING.values(), ids=LOADING.keys())
def test_loading(script):
    import subprocess
    import sys
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0 and done.stdout == "ok\n", done.stderr
