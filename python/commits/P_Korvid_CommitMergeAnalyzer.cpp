// The Python class korvid.CommitMergeAnalyzer: a merge's conflicts, and the commits that resolve them.
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitMergeResolution.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"

P_KORVID_STATIC_FAMILY(CommitMergeAnalyzer)

namespace {
namespace KORVID_UNITY_ID {

using Analyzer = Korvid::CommitMergeAnalyzer;
using P_KorvidCommits::commitDatabaseClass;
using P_KorvidCommits::commitIdClass;
using P_KorvidCommits::commitIdOf;

// Returns a reference to the pointer held inside the Python object, not a share of its own, so it
// is valid while that object lives. The callers here have first matched the object against
// commitDatabaseClass() with O!; pass nothing that has not been through that check.
const std::shared_ptr<Korvid::CommitDatabase>& databaseOf(PyObject* database) {
    return P_KorvidHolder<Korvid::CommitDatabase>(database);
}

// Every item must be a resolution; at the first that is not, nothing is
// kept and the runtime is never called.
bool resolutionsOf(PyObject* resolutions, Analyzer::Resolutions& out) {
    // Takes a new reference: a list or tuple comes back as itself, while another iterable, such as
    // a generator, is drained into a new list and so is used up even if an item is refused later.
    // The message serves for objects that cannot be iterated. The string "ab" can be, so it passes
    // here and fails on its first item, "a", with the message below.
    PyObject* sequence = PySequence_Fast(resolutions, "resolutions must be an iterable of CommitMergeResolution");
    if (sequence == nullptr)
        return false;
    const bool collected = P_KorvidCommits::collectShared<Korvid::CommitMergeResolution>(
        sequence, P_KorvidClass(P_KORVID_CLASS(CommitMergeResolution)),
        [](Py_ssize_t, PyObject*) {
            PyErr_SetString(PyExc_TypeError, "each resolution must be a CommitMergeResolution");
        },
        out);
    // The items are borrowed from the sequence, so it is released after they have been collected,
    // on success and failure alike.
    Py_DECREF(sequence);
    return collected;
}

// As a static method it receives null in place of self, hence the unnamed first parameter here and
// in its siblings.
PyObject* mergeBase(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"db", "a", "b", nullptr};
    PyObject *database = nullptr, *a = nullptr, *b = nullptr;
    // Each O! reads two arguments, a class and then an address, so the three units take six. The
    // pointers filled are borrowed: args and kwargs keep the objects alive until the method
    // returns.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords), commitDatabaseClass(),
                                     &database, commitIdClass(), &a, commitIdClass(), &b))
        return nullptr;
    return P_KorvidCall([&] {
        // Two commits may have no single base, so the result goes through the optional wrapper,
        // which gives None.
        return P_Korvid::wrapOptionalCommitId(Analyzer::mergeBase(databaseOf(database), commitIdOf(a), commitIdOf(b)));
    });
}

PyObject* analyzeMerge(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"db", "merge_commit", nullptr};
    PyObject *database = nullptr, *merge = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), commitDatabaseClass(),
                                     &database, commitIdClass(), &merge))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_CommitMergeAnalysis_New(Analyzer::analyzeMerge(databaseOf(database), commitIdOf(merge)));
    });
}

PyObject* analyzeVirtualMerge(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"db", "ours", "theirs", nullptr};
    PyObject *database = nullptr, *ours = nullptr, *theirs = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords), commitDatabaseClass(),
                                     &database, commitIdClass(), &ours, commitIdClass(), &theirs))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_CommitMergeAnalysis_New(
            Analyzer::analyzeVirtualMerge(databaseOf(database), commitIdOf(ours), commitIdOf(theirs)));
    });
}

PyObject* reconcileState(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"merge_state", "resolutions", nullptr};
    PyObject *state = nullptr, *resolutions = nullptr;
    // The state is held to its class here, but the resolutions come in as a plain O because any
    // iterable will do; resolutionsOf checks what is inside.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitState)), &state, &resolutions))
        return nullptr;
    Analyzer::Resolutions decrees;
    // Iterating may run Python code and fail. On failure a Python error is already set, so
    // returning null is enough to pass it on.
    if (!resolutionsOf(resolutions, decrees))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_CommitMutableState_New(
            Analyzer::reconcileState(P_KorvidHolder<Korvid::CommitState>(state), decrees));
    });
}

PyObject* reconcile(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"db", "merge_commit", "resolutions", "label", nullptr};
    PyObject *database = nullptr, *merge = nullptr, *resolutions = nullptr;
    const char* label = nullptr;
    // The s unit wants a str without null characters, so None is a TypeError. label then points
    // into that str's own UTF-8 buffer and must not be kept past this call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!Os", P_KorvidKeywords(keywords), commitDatabaseClass(),
                                     &database, commitIdClass(), &merge, &resolutions, &label))
        return nullptr;
    Analyzer::Resolutions decrees;
    if (!resolutionsOf(resolutions, decrees))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapCommitId(Analyzer::reconcile(databaseOf(database), commitIdOf(merge), decrees, label));
    });
}

PyObject* materializeMerge(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"db", "ours", "theirs", "resolutions", "merge_label", "survival_label", nullptr};
    PyObject *database = nullptr, *ours = nullptr, *theirs = nullptr, *resolutions = nullptr;
    const char *mergeLabel = nullptr, *survivalLabel = nullptr;
    // Six names but nine arguments after them: three O! units take two apiece, then O, s and s
    // take one each, 3 * 2 + 3 = 9. Keep names, units and arguments in step when adding a
    // parameter, since the variadic call gives the compiler little to check.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!Oss", P_KorvidKeywords(keywords), commitDatabaseClass(),
                                     &database, commitIdClass(), &ours, commitIdClass(), &theirs, &resolutions,
                                     &mergeLabel, &survivalLabel))
        return nullptr;
    Analyzer::Resolutions decrees;
    if (!resolutionsOf(resolutions, decrees))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto [merge, survival] = Analyzer::materializeMerge(databaseOf(database), commitIdOf(ours),
                                                                  commitIdOf(theirs), decrees, mergeLabel,
                                                                  survivalLabel);
        PyObject* first = P_Korvid::wrapCommitId(merge);
        // Each step runs only if the one before gave an object, so a failure runs down the chain
        // as null and its error stays set. If second fails, pair is null too, first is still
        // released and null is returned.
        PyObject* second = first ? P_Korvid::wrapCommitId(survival) : nullptr;
        PyObject* pair = second ? PyTuple_Pack(2, first, second) : nullptr;
        // PyTuple_Pack takes references of its own, so the two local ones are dropped on every
        // path; without this both ids would leak. The X forms accept the null of a failed step.
        Py_XDECREF(first);
        Py_XDECREF(second);
        return pair;
    });
}

// METH_STATIC makes these callable on the class without an instance; the other two flags bring in
// args as a tuple and kwargs as a dict or null. The macro is undefined after the table, so it does
// not reach code that follows.
#define P_KORVID_ANALYZER_STATIC METH_VARARGS | METH_KEYWORDS | METH_STATIC

PyMethodDef methods[] = {
    {"merge_base", P_KORVID_KEYWORDS(mergeBase), P_KORVID_ANALYZER_STATIC,
     "merge_base($cls, db, a, b)\n--\n\nReturn the ValueCommitId of the structural merge base of a and b, or None "
     "when they have no common ancestor or several maximal ones (criss-cross)."},
    {"analyze_merge", P_KORVID_KEYWORDS(analyzeMerge), P_KORVID_ANALYZER_STATIC,
     "analyze_merge($cls, db, merge_commit)\n--\n\nReturn the CommitMergeAnalysis of the stored Merge commit "
     "merge_commit: ours is its parent, theirs its target."},
    {"analyze_virtual_merge", P_KORVID_KEYWORDS(analyzeVirtualMerge), P_KORVID_ANALYZER_STATIC,
     "analyze_virtual_merge($cls, db, ours, theirs)\n--\n\nReturn the CommitMergeAnalysis of the state merging "
     "ours and theirs would produce, writing nothing; its merge_commit() is None."},
    {"reconcile_state", P_KORVID_KEYWORDS(reconcileState), P_KORVID_ANALYZER_STATIC,
     "reconcile_state($cls, merge_state, resolutions)\n--\n\nReturn a CommitMutableState over the CommitState "
     "merge_state holding the mutations that make every CommitMergeResolution survive; writes no commit."},
    {"reconcile", P_KORVID_KEYWORDS(reconcile), P_KORVID_ANALYZER_STATIC,
     "reconcile($cls, db, merge_commit, resolutions, label)\n--\n\nWrite under label, as a Mutations child of "
     "merge_commit, the survival commit of the resolutions and return its ValueCommitId; merge_commit itself when "
     "every decree accepts the merge."},
    {"materialize_merge", P_KORVID_KEYWORDS(materializeMerge), P_KORVID_ANALYZER_STATIC,
     "materialize_merge($cls, db, ours, theirs, resolutions, merge_label, survival_label)\n--\n\nWrite the Merge "
     "commit of theirs into ours under merge_label, then its survival commit under survival_label; return the "
     "tuple (merge, survival), both the merge when every decree accepts it."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_ANALYZER_STATIC

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Reconstructs the conflicts of a merge after the fact and writes the commits\n"
                                  "that make chosen values survive.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitMergeAnalyzer", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitMergeAnalyzer, KORVID_UNITY_ID::spec, nullptr)
