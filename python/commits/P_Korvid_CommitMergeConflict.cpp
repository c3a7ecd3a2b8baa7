/*
 * Lets Python read one conflict: a method finds the shared Conflict behind self, takes one part of
 * it and wraps that part as a Python object inside P_KorvidCall. The base, ours, theirs and merged
 * values share one template, so the method table decides which side a name reads. Python cannot
 * build a conflict itself; it receives one from CommitMergeDocument.conflicts() or
 * CommitMergeResolution.conflict() and may pass it to the CommitMergeResolution constructor.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_Path.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"

P_KORVID_SHARED_FAMILY(CommitMergeConflict, Korvid::CommitMergeConflict)

namespace {
namespace KORVID_UNITY_ID {

using Conflict = Korvid::CommitMergeConflict;

const Conflict& conflict(PyObject* self) { return *P_KorvidHolder<Conflict>(self); }

PyObject* attachment(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapAttachment(conflict(self).attachment()); });
}

PyObject* key(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(conflict(self).key()); });
}

PyObject* path(PyObject* self, PyObject*) {
    // The temporary is a share for the new wrapper, so the path can outlive self, and the pointer
    // inside the conflict stays as it was.
    return P_KorvidCall([self] { return P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>(conflict(self).path())); });
}

// The getter is a template argument because a method table entry needs a plain function with no
// captured state. A getter with another return type does not fit the parameter and fails to
// compile.
template <const std::shared_ptr<Korvid::ValueOptional>& (Conflict::*side)() const>
PyObject* value(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue((conflict(self).*side)()); });
}

PyMethodDef methods[] = {
    {"attachment", attachment, METH_NOARGS, "attachment($self)\n--\n\nReturn the Attachment of the locus."},
    {"key", key, METH_NOARGS,
     "key($self)\n--\n\nReturn the ValueKey of the document the locus was reconstructed in."},
    {"path", path, METH_NOARGS,
     "path($self)\n--\n\nReturn the PathConst of the locus inside the document; the root path for the whole "
     "document."},
    {"base_value", value<&Conflict::baseValue>, METH_NOARGS,
     "base_value($self)\n--\n\nReturn the ValueOptional at the merge base; nil in a two-way analysis."},
    {"ours_value", value<&Conflict::oursValue>, METH_NOARGS,
     "ours_value($self)\n--\n\nReturn the ValueOptional on the ours side, the merge's parent."},
    {"theirs_value", value<&Conflict::theirsValue>, METH_NOARGS,
     "theirs_value($self)\n--\n\nReturn the ValueOptional on the theirs side, the merge's target."},
    {"merged_value", value<&Conflict::mergedValue>, METH_NOARGS,
     "merged_value($self)\n--\n\nReturn the ValueOptional the merge actually produced at the locus."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One locus of a merge: a place in one document where the intent of one\n"
                                  "head did not survive, with the base, ours, theirs and merged values.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitMergeConflict_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without the flag the class would inherit object's constructor, and Python could make an instance
// with no conflict in its holder for conflict(self) to dereference.
PyType_Spec spec = {"korvid.CommitMergeConflict", sizeof(P_KorvidShared<Conflict>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// This stands outside both namespaces; the unnamed one needs no qualifier, so KORVID_UNITY_ID
// alone is spelled out.
P_KORVID_REGISTER(CommitMergeConflict, KORVID_UNITY_ID::spec, nullptr)
