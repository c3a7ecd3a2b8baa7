/*
 * Exposes commit ids to Python as immutable-style values with the shared identifier methods.
 * Construction runs through a shared template, which takes the fallback value and the decoder from
 * the traits struct, while try_parse goes straight to the runtime parser. The two differ on bad
 * text: try_parse answers None.
 */
#include "P_KorvidValueIdentifier.h"

#include "Korvid_CommitId.h"
#include "Korvid_ValueCommitId.h"

P_KORVID_VALUE_FAMILY(ValueCommitId)

namespace {
namespace KORVID_UNITY_ID {

struct Kind {
    using Runtime = Korvid::ValueCommitId;
    static constexpr const char* root = "P_Korvid_ValueCommitId.tp_new";
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueCommitId_New(std::move(value)); }
    // ValueCommitId() without an argument thus gives the invalid id, the same value as the INVALID
    // constant registered below, so a caller should test the result before using it as a real
    // commit.
    static P_KorvidValuePtr defaultValue() { return Korvid::ValueCommitId::Invalid(); }
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object) {
        return P_KorvidDecoder::decodeCommitId(path, object);
    }
};

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the commit id as a hex string.", "a commit_id"),
    P_KORVID_IDENTIFIER_ROWS(Kind, "Return True if the CommitId is not INVALID."),
    P_KORVID_TRY_PARSE_ROW(Kind, Korvid::CommitId::tryParse,
                           "try_parse($self, string)\n--\n\nReturn string parsed as a commit_id, or None if it does "
                           "not\nparse."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueCommitId, Kind),
    {Py_tp_doc, const_cast<char*>("ValueCommitId(initial_value=None)\n--\n\nA value of type commit_id.\n\nUse the "
                                  "static factory method try_parse(...).\n\nOr use Value.create(Type.COMMIT_ID [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewScalar<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueCommitId, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueCommitId, KORVID_UNITY_ID::spec, {"INVALID", P_KorvidConstant<&Korvid::ValueCommitId::Invalid>})
