/*
 * Lets Python collapse the state at one commit into a single commit of another database. The class
 * korvid.CommitDatabaseFlattener holds a native flattener and has one working method, which checks
 * its arguments, passes both databases on as shared pointers and turns the pair of counts it gets
 * back into a DatabaseTransferInfo. Progress can be reported to a Python delegate while it runs.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDatabases.h"
#include "P_KorvidUtilities.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"

P_KORVID_SHARED_FAMILY(CommitDatabaseFlattener, Korvid::CommitDatabaseFlattener)

namespace {
namespace KORVID_UNITY_ID {

using Flattener = Korvid::CommitDatabaseFlattener;

// Takes any arguments and reads none.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Flattener::make()); });
}

PyObject* flatten(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "commit_id", "target", "label", "progress", nullptr};
    // progress starts as None because the parser leaves the variable of an omitted optional
    // argument untouched.
    PyObject *source = nullptr, *id = nullptr, *target = nullptr, *progress = Py_None;
    const char* label = nullptr;
    // The id stands between the two databases and must name a commit of source, not of target.
    // Both databases have the same type, so swapping them by position passes this check.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!s|O", P_KorvidKeywords(keywords),
                                     P_KorvidCommits::commitDatabaseClass(), &source,
                                     P_KorvidCommits::commitIdClass(), &id, P_KorvidCommits::commitDatabaseClass(),
                                     &target, &label, &progress))
        return nullptr;
    // The parser accepts any object for progress, so its kind is checked here, before target is
    // written to. On failure the exception is already set.
    if (!P_KorvidUtilities::checkProgress(progress))
        return nullptr;
    return P_KorvidCall([&] {
        // The delegate is built as a temporary of this call, so it lives until flatten has
        // returned.
        const auto counts = P_KorvidHolder<Flattener>(self)->flatten(
            P_KorvidHolder<Korvid::CommitDatabase>(source), P_KorvidCommits::commitIdOf(id),
            P_KorvidHolder<Korvid::CommitDatabase>(target), label, P_KorvidUtilities::progressDelegate(progress));
        // The casts give the constructor the signed 64-bit integers it takes, in the same order as
        // in the pair.
        return P_Korvid_DatabaseTransferInfo_New(static_cast<int64_t>(counts.first),
                                                 static_cast<int64_t>(counts.second));
    });
}

PyMethodDef methods[] = {
    {"flatten", P_KORVID_KEYWORDS(flatten), METH_VARARGS | METH_KEYWORDS,
     "flatten($self, source, commit_id, target, label, progress=None)\n--\n\nWrite the state the CommitDatabase "
     "source reaches at commit_id into the CommitDatabase target as one Mutations commit labelled label, with no "
     "parent, after extending the target's definitions with the source's and copying the blobs the documents "
     "refer to; report progress to progress (a StepperDelegate or None) and return the DatabaseTransferInfo of "
     "what was transferred."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitDatabaseFlattener()\n--\n\n"
                                  "Collapses the state of one commit into a single commit of another commit\n"
                                  "database, leaving the history and the unreferenced blobs behind.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabaseFlattener_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Callable from Python, as the default flags and the Py_tp_new slot allow, but not open to
// subclassing.
PyType_Spec spec = {"korvid.CommitDatabaseFlattener", sizeof(P_KorvidShared<Flattener>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseFlattener, KORVID_UNITY_ID::spec, nullptr)
