"""The wrap and unwrap helpers and the converters every binding file uses."""
import pytest

import korvid
import korvid_testing as t

T = korvid.Type

# Kind 8 is the xarray update and 9 the removal: not the order of the names.
OPCODE_CLASSES = ["ValueOpcodeDocumentSet", "ValueOpcodeDocumentUpdate", "ValueOpcodeSetUnion",
                  "ValueOpcodeSetSubtract", "ValueOpcodeMapUnion", "ValueOpcodeMapSubtract",
                  "ValueOpcodeMapUpdate", "ValueOpcodeXArrayInsert", "ValueOpcodeXArrayUpdate",
                  "ValueOpcodeXArrayRemove"]


@pytest.mark.parametrize("kind, name", enumerate(OPCODE_CLASSES))
def test_opcode_class_by_kind(kind, name):
    if hasattr(korvid, name):
        assert type(t.wrap_opcode(kind)) is getattr(korvid, name)
    else:
        with pytest.raises(RuntimeError, match="^korvid.%s is not part of this build of korvid$" % name):
            t.wrap_opcode(kind)


def test_converters():
    got = t.converted()
    for name in ("ktl_type_of_nothing", "ktl_literal_of_nothing", "attachment_function_of_nothing",
                 "optional_uuid_empty", "optional_commit_id_empty", "optional_size_empty"):
        assert got[name] is None, name
    assert got["optional_size_zero"] == 0
    types = got["types"]
    assert [type(x) for x in types[::2]] == [korvid.TypeVoid, korvid.TypeOptional]
    assert types[0] == T.VOID and types[0] is not T.VOID
    assert [repr(x) for x in types] == ["void", "mat<float, 2, 3>", "optional<string>"]
    assert sorted(repr(name) for name in got["type_names"]) == ["a", "b"]
    # -1 and 11 fall back to "b"; the half type (8) reads as unsigned 16-bit.
    assert got["buffer_formats"] == "bBHIQbhiqHfdb"
    assert got["fix_hash"] == (1, -2, 7)  # -1 is the error mark of a hash slot
    assert got["hash_of_all_ones"] == 1
    assert got["string_with_nul"] == "a\0b"
    assert got["path_with_nul"] == "a" and got["path_empty"] == ""
    assert got["extremes"] == (2**64 - 1, -128, -32768, 0.10000000149011612)
    assert got["type_codes"].split() == [
        "void", "bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "float",
        "double", "blob_id", "commit_id", "uuid", "string", "blob", "vec", "mat", "tuple", "optional", "vector",
        "set", "map", "xarray", "any", "variant", "enum", "struct", "key", "concept", "club", "any_concept"]


@pytest.mark.parametrize("obj, name, found", [
    (None, "NoneType", (False, False, False)),
    (3, "int", (False, False, False)),
    (T.INT64, "korvid.TypeInt64", (True, False, False)),
    (T.INT64.type_name(), "korvid.TypeName", (False, False, False)),
])
def test_unwraps_of_other_objects(obj, name, found):
    # The quiet unwraps leave no error; the strict key one raises.
    assert t.unwraps(obj) == found
    with pytest.raises(TypeError, match="^type must be key, not %s$" % name):
        t.require_key(obj)
