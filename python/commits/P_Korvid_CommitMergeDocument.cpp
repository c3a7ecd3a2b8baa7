/*
 * Gives Python one document of a merge analysis, the level between the analysis and its conflicts.
 * A method reads the shared Document behind self and wraps the answer: the attachment and key say
 * which document it is, the merged value shows it whole, and the conflicts lead on to the single
 * loci. Nothing here takes arguments.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeDocument.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"

P_KORVID_SHARED_FAMILY(CommitMergeDocument, Korvid::CommitMergeDocument)

namespace {
namespace KORVID_UNITY_ID {

using Document = Korvid::CommitMergeDocument;

// Lends a reference without taking a share; the caller's hold on self keeps the document alive for
// the length of the method.
const Document& document(PyObject* self) { return *P_KorvidHolder<Document>(self); }

PyObject* attachment(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapAttachment(document(self).attachment()); });
}

PyObject* key(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(document(self).key()); });
}

PyObject* mergedValue(PyObject* self, PyObject*) {
    // A missing document needs no branch here: absence is a nil ValueOptional, not a null pointer
    // turned into None as in CommitNodeGrid.parent().
    return P_KorvidCall([self] { return P_Korvid::wrapValue(document(self).mergedValue()); });
}

PyObject* conflicts(PyObject* self, PyObject*) {
    // The list is built anew by each call, so sorting or emptying it in Python leaves the
    // document's own conflicts as they were.
    return P_KorvidCall([self] { return P_KorvidCommits::wrapConflicts(document(self).conflicts()); });
}

PyMethodDef methods[] = {
    {"attachment", attachment, METH_NOARGS, "attachment($self)\n--\n\nReturn the Attachment of the document."},
    {"key", key, METH_NOARGS, "key($self)\n--\n\nReturn the ValueKey of the document."},
    {"merged_value", mergedValue, METH_NOARGS,
     "merged_value($self)\n--\n\nReturn the whole merged document as a ValueOptional, the context of its "
     "conflicts; nil when the merge holds no such document."},
    {"conflicts", conflicts, METH_NOARGS,
     "conflicts($self)\n--\n\nReturn a new list of the CommitMergeConflict of this document, in order."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The loci of one document (attachment, key) of a merge analysis, with the\n"
                                  "whole merged document as their context.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitMergeDocument_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitMergeDocument", sizeof(P_KorvidShared<Document>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitMergeDocument, KORVID_UNITY_ID::spec, nullptr)
