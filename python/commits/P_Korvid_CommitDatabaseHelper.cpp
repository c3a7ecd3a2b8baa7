/*
 * Offers Python static functions that move through the commit graph of a database: one merges its
 * heads, the others find where a commit leads. They hang on korvid.CommitDatabaseHelper, a class
 * that is never instantiated and only serves as a namespace. Each function unwraps the database
 * and the id, calls the native helper inside P_KorvidCall and wraps the id that comes back. No
 * state is kept here between calls.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitDatabaseHelper.h"

P_KORVID_STATIC_FAMILY(CommitDatabaseHelper)

namespace {
namespace KORVID_UNITY_ID {

using Helper = Korvid::CommitDatabaseHelper;
using P_KorvidCommits::commitIdOf;

// Returns the shared pointer stored in the holder itself, without taking a new share, so it is
// valid only while the Python database object is alive.
const std::shared_ptr<Korvid::CommitDatabase>& databaseOf(PyObject* database) {
    return P_KorvidHolder<Korvid::CommitDatabase>(database);
}

PyObject* reduceHeads(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_database", "commit_id", nullptr};
    PyObject *database = nullptr, *anchor = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O", P_KorvidKeywords(keywords),
                                     P_KorvidCommits::commitDatabaseClass(), &database, &anchor))
        return nullptr;
    // The "O!" format would refuse None, so commit_id is parsed as any object and its type checked
    // by hand.
    if (anchor != Py_None) {
        const int isId = P_KorvidCheck(anchor, P_KorvidCommits::commitIdClass());
        // The check has three outcomes. A negative one means it failed with an exception already
        // set, which must not be replaced by the TypeError below.
        if (isId < 0)
            return nullptr;
        if (isId == 0) {
            PyErr_SetString(PyExc_TypeError, "commit_id must be a ValueCommitId or None");
            return nullptr;
        }
    }
    // None selects the overload without an id, which starts from the last commit. With heads 1, 2
    // and 3 and commit_id 2, head 1 is merged first and then head 3, and the id of the second
    // merge is returned. With a single head nothing is merged and Python gets None.
    return P_KorvidCall([&] {
        return P_Korvid::wrapOptionalCommitId(anchor == Py_None
                                                  ? Helper::reduceHeads(databaseOf(database))
                                                  : Helper::reduceHeads(databaseOf(database), commitIdOf(anchor)));
    });
}

// Shared body of forward and fast_forward, which differ only in the native function given as walk.
// Here commit_id is required and None is refused.
template <Korvid::CommitId (*walk)(const std::shared_ptr<Korvid::CommitDatabase>&, const Korvid::CommitId&)>
PyObject* follow(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_database", "commit_id", nullptr};
    PyObject *database = nullptr, *id = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidCommits::commitDatabaseClass(), &database,
                                     P_KorvidCommits::commitIdClass(), &id))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapCommitId(walk(databaseOf(database), commitIdOf(id))); });
}

// METH_STATIC makes Python pass null for the first parameter, so the functions above leave it
// unnamed and must not use it.
#define P_KORVID_HELPER_STATIC METH_VARARGS | METH_KEYWORDS | METH_STATIC

PyMethodDef methods[] = {
    {"reduce_heads", P_KORVID_KEYWORDS(reduceHeads), P_KORVID_HELPER_STATIC,
     "reduce_heads($module, commit_database, commit_id=None)\n--\n\nMerge every head but commit_id (the last "
     "commit when None) into commit_id's line, smallest id first, each Merge commit labelled 'merge of ' and the "
     "head's id, all in one exclusive transaction; return the ValueCommitId of the last merge, or None when there "
     "was at most one head."},
    {"forward", P_KORVID_KEYWORDS(follow<&Helper::forward>), P_KORVID_HELPER_STATIC,
     "forward($module, commit_database, commit_id)\n--\n\nReturn the only head of the database when there is "
     "exactly one, else what fast_forward() returns."},
    {"fast_forward", P_KORVID_KEYWORDS(follow<&Helper::fastForward>), P_KORVID_HELPER_STATIC,
     "fast_forward($self, commit_database, commit_id)\n--\n\nFollow, from commit_id, the first child (in id "
     "order), else the first Merge commit that targets the commit, until neither exists; return where it "
     "stops."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_HELPER_STATIC

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Navigates the commit DAG of a CommitDatabase: folds several heads into\n"
                                  "one and finds where a commit leads.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instances would have no native object behind them, hence the bare struct and its own dealloc
// function.
PyType_Spec spec = {"korvid.CommitDatabaseHelper", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseHelper, KORVID_UNITY_ID::spec, nullptr)
