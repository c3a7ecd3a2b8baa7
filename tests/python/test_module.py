"""The module as import leaves it: functions, exception class, registration
order of the classes built so far and the sealed bases."""
import re

import pytest

import korvid

# The classes of this build, in registration order.
REGISTERED = [
    "Type", "TypeVoid", "TypeBool", "TypeUInt8", "TypeUInt16", "TypeUInt32", "TypeUInt64", "TypeInt8",
    "TypeInt16", "TypeInt32", "TypeInt64", "TypeFloat", "TypeDouble", "TypeBlobId", "TypeCommitId", "TypeUUId",
    "TypeString", "TypeBlob", "TypeMat", "TypeOptional", "TypeSet", "TypeMap", "TypeAny", "TypeEnumerationCase",
    "TypeEnumerationDescriptor", "TypeEnumeration", "TypeKey", "TypeConcept", "TypeClub", "TypeAnyConcept",
    "TypeName",
    "ValueProgram", "ValueOpcode", "ValueOpcodeKey", "ValueOpcodeDocumentSet", "ValueOpcodeDocumentUpdate",
    "ValueOpcodeMapSubtract", "ValueOpcodeMapUnion", "ValueOpcodeMapUpdate", "ValueOpcodeSetSubtract",
    "ValueOpcodeSetUnion", "ValueOpcodeXArrayInsert", "ValueOpcodeXArrayRemove", "ValueOpcodeXArrayUpdate",
    "ValueProcessorTrace", "ValueProcessorTraceOpcode",
    "PathComponent", "PathElementInfo", "PathEntryKeyInfo", "Path", "PathConst",
    "StreamCodecInstancing", "StreamDecoding", "StreamEncoding", "StreamReading", "StreamWriting", "StreamSizing",
    "StreamRawReading", "StreamRawWriting", "StreamRawReader", "StreamRawWriter", "StreamBinaryReader",
    "StreamBinaryWriter", "StreamTokenBinaryReader", "StreamTokenBinaryWriter", "StreamReaderBlob",
    "StreamWriterBlob", "StreamReaderFile", "StreamWriterFile", "StreamReaderSharedMemory",
    "StreamWriterSharedMemory",
    "Error", "LoggerPrint",
]


def test_versions():
    assert korvid.version() == (1, 2, 27)
    assert korvid.korvid_version() == (1, 2, 26)
    for function in (korvid.version, korvid.korvid_version):
        with pytest.raises(TypeError):
            function(1)


def test_docstrings_start_with_signature():
    assert korvid.version.__doc__.startswith("Return this binding's package version")
    assert korvid.version.__text_signature__ == "($module)"
    assert korvid.__doc__.startswith("a slim wrapper for Korvid.\n\nKorvid is a runtime designed")


def test_registration_order():
    # The module dictionary keeps insertion order: the classes come in the
    # order they were registered, then the exception class.
    names = [name for name in vars(korvid) if name[0].isupper()]
    assert names == REGISTERED + ["KorvidError"]
    for name in REGISTERED:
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
    for name in REGISTERED:
        cls = getattr(korvid, name)
        for attribute in vars(cls):
            member = getattr(cls, attribute)
            if attribute.startswith("__") or not callable(member):
                continue
            assert re.match(r"\(\$(self|module)", member.__text_signature__ or ""), (name, attribute)
            assert member.__doc__ and not member.__doc__.startswith("--"), (name, attribute)
