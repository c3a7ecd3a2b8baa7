/*
 * Presents the outcome of a merge analysis to Python: the commits compared, the documents where an
 * intent was lost and the conflicts in them. The object is a read-only view of a shared C++ result
 * that is already complete, so its methods can be called in any order. Commit ids that may be
 * absent come back as None, and lists are built anew for each call.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeDocument.h"

P_KORVID_SHARED_FAMILY(CommitMergeAnalysis, Korvid::CommitMergeAnalysis)

namespace {
namespace KORVID_UNITY_ID {

using Analysis = Korvid::CommitMergeAnalysis;

// Hands out a const reference into the shared result, valid while self holds it.
const Analysis& analysis(PyObject* self) { return *P_KorvidHolder<Analysis>(self); }

PyObject* mergeCommit(PyObject* self, PyObject*) {
    // The optional wrapper is needed because a virtual merge has no commit of its own, and None
    // says so.
    return P_KorvidCall([self] { return P_Korvid::wrapOptionalCommitId(analysis(self).mergeCommit()); });
}

PyObject* ours(PyObject* self, PyObject*) {
    // Both sides of a merge exist in any analysis, virtual or not, so ours and theirs use the
    // plain wrapper and never give None.
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(analysis(self).ours()); });
}

PyObject* theirs(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(analysis(self).theirs()); });
}

PyObject* base(PyObject* self, PyObject*) {
    // None here goes together with two_way() returning True: without a common base, the analysis
    // compared the two heads directly.
    return P_KorvidCall([self] { return P_Korvid::wrapOptionalCommitId(analysis(self).base()); });
}

PyObject* twoWay(PyObject* self, PyObject*) { return P_Korvid::boolToPython(analysis(self).twoWay()); }

PyObject* documents(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The list is new but its elements share the analysis's documents. Changing the list in
        // Python therefore leaves the analysis as it was, and a document taken from it can outlive
        // the analysis.
        return P_Korvid::listToPython(analysis(self).documents(), [](std::shared_ptr<Korvid::CommitMergeDocument> item) {
            return P_Korvid_CommitMergeDocument_New(std::move(item));
        });
    });
}

PyObject* hasConflicts(PyObject* self, PyObject*) {
    // Asks the analysis itself instead of testing whether documents() is empty, because a listed
    // document has lost intents but need not hold a conflict.
    return P_KorvidCall([self] { return P_Korvid::boolToPython(analysis(self).hasConflicts()); });
}

PyObject* conflicts(PyObject* self, PyObject*) {
    // Flattens the conflicts of all documents into one list, so use documents() when the grouping
    // matters.
    return P_KorvidCall([self] { return P_KorvidCommits::wrapConflicts(analysis(self).conflicts()); });
}

PyMethodDef methods[] = {
    {"merge_commit", mergeCommit, METH_NOARGS,
     "merge_commit($self)\n--\n\nReturn the ValueCommitId of the merge commit analysed, or None for a virtual "
     "merge."},
    {"ours", ours, METH_NOARGS, "ours($self)\n--\n\nReturn the ValueCommitId of the ours side, the merge's parent."},
    {"theirs", theirs, METH_NOARGS,
     "theirs($self)\n--\n\nReturn the ValueCommitId of the theirs side, the commit merged in."},
    {"base", base, METH_NOARGS,
     "base($self)\n--\n\nReturn the ValueCommitId of the structural merge base, or None when the analysis fell "
     "back to the two-way scan."},
    {"two_way", twoWay, METH_NOARGS, "two_way($self)\n--\n\nReturn whether the analysis has no base."},
    {"documents", documents, METH_NOARGS,
     "documents($self)\n--\n\nReturn a new list of the CommitMergeDocument with lost intents, in order."},
    {"has_conflicts", hasConflicts, METH_NOARGS,
     "has_conflicts($self)\n--\n\nReturn whether at least one document holds a conflict."},
    {"conflicts", conflicts, METH_NOARGS,
     "conflicts($self)\n--\n\nReturn a new list of every CommitMergeConflict, document after document."},
    {nullptr, nullptr, 0, nullptr},
};

// Instances come from C++ code that wraps a finished analysis, so there is no Py_tp_new slot.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The result of one merge analysis: the commits involved and the documents\n"
                                  "where the intent of one head was lost.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitMergeAnalysis_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitMergeAnalysis", sizeof(P_KorvidShared<Analysis>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitMergeAnalysis, KORVID_UNITY_ID::spec, nullptr)
