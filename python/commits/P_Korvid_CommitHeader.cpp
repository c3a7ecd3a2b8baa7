/*
 * Gives Python read access to what a commit header records, without loading the commit's content.
 * The methods fetch one field from the shared C++ header and convert it to a Python value inside
 * P_KorvidCall. Ids, the timestamp and the type are converted directly, while the label is
 * validated first because its bytes may come from outside. Nothing here modifies the header, and
 * Python code cannot construct one.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_StringHelper.h"

P_KORVID_SHARED_FAMILY(CommitHeader, Korvid::CommitHeader)

namespace {
namespace KORVID_UNITY_ID {

// The accessor is const, so methods built on it cannot alter a header that other owners share.
const Korvid::CommitHeader& header(PyObject* self) { return *P_KorvidHolder<Korvid::CommitHeader>(self); }

PyObject* commitId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(header(self).commitId()); });
}

PyObject* parentCommitId(PyObject* self, PyObject*) {
    // A root commit yields an id object holding the invalid id, not None, so callers test the id
    // itself and not for None.
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(header(self).parentCommitId()); });
}

PyObject* timestamp(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::doubleToPython(header(self).timestamp()); });
}

PyObject* label(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // One reference serves the test, the error and the conversion. The error carries the
        // commit id, so the damaged commit can be found even though its label cannot be shown.
        const Korvid::CommitHeader& held = header(self);
        // Read from a damaged file or sent by a peer, a label may hold any
        // bytes, which a str cannot.
        if (!Korvid::StringHelper::isValidUTF8(held.label()))
            throw Korvid::CommitErrors::invalidLabel("Korvid.CommitHeader", held.commitId());
        // Reached with valid UTF-8 alone, since the throw above leaves the lambda for anything
        // else.
        return P_Korvid::stringToPython(held.label());
    });
}

PyObject* commitType(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::stringToPython(
            Korvid::StringHelper::commitTypeName(static_cast<int32_t>(header(self).commitType())));
    });
}

PyObject* targetCommitId(PyObject* self, PyObject*) {
    // For a Mutations commit this is the invalid id, again not None. Check commit_type() before
    // relying on the target.
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(header(self).targetCommitId()); });
}

PyMethodDef methods[] = {
    {"commit_id", commitId, METH_NOARGS, "commit_id($self)\n--\n\nReturn the ValueCommitId of the commit."},
    {"parent_commit_id", parentCommitId, METH_NOARGS,
     "parent_commit_id($self)\n--\n\nReturn the ValueCommitId of the parent commit, the invalid id for a root."},
    {"timestamp", timestamp, METH_NOARGS,
     "timestamp($self)\n--\n\nReturn the time the commit was made, in seconds since the epoch, as stored."},
    {"label", label, METH_NOARGS, "label($self)\n--\n\nReturn the label the commit was made under."},
    {"commit_type", commitType, METH_NOARGS,
     "commit_type($self)\n--\n\nReturn the type of the commit: Mutations, Disable, Enable or Merge (??? for a "
     "type outside the four)."},
    {"target_commit_id", targetCommitId, METH_NOARGS,
     "target_commit_id($self)\n--\n\nReturn the ValueCommitId of the commit a Disable, Enable or Merge commit "
     "acts on, the invalid id for a Mutations commit."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What identifies a commit without its content: its id, its parent, its\n"
                                  "timestamp, its label, its type and its target.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitHeader_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitHeader", sizeof(P_KorvidShared<Korvid::CommitHeader>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitHeader, KORVID_UNITY_ID::spec, nullptr)
