// The Python class korvid.CommitStateBuilder: the state at a commit or a merge, and the enabled commits.
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"

P_KORVID_STATIC_FAMILY(CommitStateBuilder)

namespace {
namespace KORVID_UNITY_ID {

using Builder = Korvid::CommitStateBuilder;
using P_KorvidCommits::commitIdClass;
using P_KorvidCommits::commitIdOf;

// The reference reaches into the Python object and is valid while the caller's arguments keep that
// object alive, which covers the whole call. The object must have passed a parse helper first,
// because its type is not tested here.
const std::shared_ptr<Korvid::CommitDatabase>& databaseOf(PyObject* database) {
    return P_KorvidHolder<Korvid::CommitDatabase>(database);
}

// On false the Python error is already set by the parser, so callers return null at once. The
// object written to database is a borrowed reference.
bool parseDatabase(PyObject* args, PyObject* kwargs, PyObject*& database) {
    static const char* keywords[] = {"commit_database", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidCommits::commitDatabaseClass(), &database) != 0;
}

bool parseDatabaseCommit(PyObject* args, PyObject* kwargs, PyObject*& database, PyObject*& id) {
    static const char* keywords[] = {"commit_database", "commit_id", nullptr};
    // Each O! consumes two arguments, the required class and then the place for the object, so
    // classes and addresses must stay paired in the order of the keywords.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                       P_KorvidCommits::commitDatabaseClass(), &database, commitIdClass(), &id) != 0;
}

// Both commits have the same class, so the parser cannot notice when they are exchanged. The order
// ours, theirs has to be kept from here through to the builder call.
bool parseDatabasePair(PyObject* args, PyObject* kwargs, PyObject*& database, PyObject*& ours, PyObject*& theirs) {
    static const char* keywords[] = {"commit_database", "ours", "theirs", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords),
                                       P_KorvidCommits::commitDatabaseClass(), &database, commitIdClass(), &ours,
                                       commitIdClass(), &theirs) != 0;
}

// A new dict, in the map's own order.
PyObject* enabledToPython(const Builder::EnabledByCommitId& enabled) {
    // The two functions convert each entry: the commit id becomes the key and the flag a Python
    // bool. Both enabled queries pass through here, so their dicts have the same shape.
    return P_Korvid::dictToPython(enabled, P_Korvid::wrapCommitId, P_KorvidBool);
}

// The first parameter stands where self would be. It is null for a METH_STATIC function, so it
// must not be used.
PyObject* initialState(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* database = nullptr;
    if (!parseDatabase(args, kwargs, database))
        return nullptr;
    // The state is built inside P_KorvidCall, while the arguments are parsed before it, because a
    // parse failure already carries its Python error.
    return P_KorvidCall([&] { return P_Korvid_CommitState_New(Builder::initialState(databaseOf(database))); });
}

PyObject* state(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *database = nullptr, *id = nullptr;
    if (!parseDatabaseCommit(args, kwargs, database, id))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid_CommitState_New(Builder::state(databaseOf(database), commitIdOf(id))); });
}

PyObject* mergeState(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *database = nullptr, *ours = nullptr, *theirs = nullptr;
    if (!parseDatabasePair(args, kwargs, database, ours, theirs))
        return nullptr;
    // The lambda captures the parsed pointers by reference, which holds because P_KorvidCall runs
    // it before returning.
    return P_KorvidCall([&] {
        return P_Korvid_CommitState_New(Builder::mergeState(databaseOf(database), commitIdOf(ours), commitIdOf(theirs)));
    });
}

PyObject* enabledByCommitId(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *database = nullptr, *id = nullptr;
    if (!parseDatabaseCommit(args, kwargs, database, id))
        return nullptr;
    // Takes the same arguments as state but asks for the flags alone, so no CommitState is wrapped
    // for the caller.
    return P_KorvidCall(
        [&] { return enabledToPython(Builder::enabledByCommitId(databaseOf(database), commitIdOf(id))); });
}

PyObject* mergeEnabledByCommitId(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *database = nullptr, *ours = nullptr, *theirs = nullptr;
    if (!parseDatabasePair(args, kwargs, database, ours, theirs))
        return nullptr;
    return P_KorvidCall([&] {
        return enabledToPython(
            Builder::mergeEnabledByCommitId(databaseOf(database), commitIdOf(ours), commitIdOf(theirs)));
    });
}

// The functions need METH_KEYWORDS because they take a third parameter, and METH_STATIC because
// there is no instance to bind. The macro is removed after the table so that the name does not
// reach further.
#define P_KORVID_BUILDER_STATIC METH_VARARGS | METH_KEYWORDS | METH_STATIC

PyMethodDef methods[] = {
    {"initial_state", P_KORVID_KEYWORDS(initialState), P_KORVID_BUILDER_STATIC,
     "initial_state($module, commit_database)\n--\n\nReturn the CommitState before the first commit: the invalid "
     "commit id, the database's definitions, every attachment empty."},
    {"state", P_KORVID_KEYWORDS(state), P_KORVID_BUILDER_STATIC,
     "state($module, commit_database, commit_id)\n--\n\nReturn the CommitState at commit_id, built by evaluating "
     "every commit down to it; the invalid id gives the initial state."},
    {"merge_state", P_KORVID_KEYWORDS(mergeState), P_KORVID_BUILDER_STATIC,
     "merge_state($module, commit_database, ours, theirs)\n--\n\nReturn the CommitState a merge of theirs into "
     "ours would produce, without writing it; its commit id is the invalid id. Two commits of which one is the "
     "ancestor of the other are refused."},
    {"enabled_by_commit_id", P_KORVID_KEYWORDS(enabledByCommitId), P_KORVID_BUILDER_STATIC,
     "enabled_by_commit_id($module, commit_database, commit_id)\n--\n\nReturn a new dict from the ValueCommitId "
     "of every commit the state at commit_id reaches to whether it is enabled there; empty for the invalid id."},
    {"merge_enabled_by_commit_id", P_KORVID_KEYWORDS(mergeEnabledByCommitId), P_KORVID_BUILDER_STATIC,
     "merge_enabled_by_commit_id($module, commit_database, ours, theirs)\n--\n\nReturn the same dict for the "
     "merge of theirs into ours, without writing it."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_BUILDER_STATIC

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Rebuilds the state of a commit database at a commit, or at the virtual\n"
                                  "merge of two commits, and tells which commits are enabled there.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// No instance holds a C++ object, hence the bare struct. The flag makes calling the class from
// Python raise a TypeError, which fits a slot list without Py_tp_new.
PyType_Spec spec = {"korvid.CommitStateBuilder", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStateBuilder, KORVID_UNITY_ID::spec, nullptr)
