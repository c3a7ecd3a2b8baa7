#pragma once
// What the commit bindings share: their family functions, the argument
// classes they test against, and the commit id argument every one of them
// takes.

#include "P_Korvid.h"

#include <memory>
#include <vector>

namespace Korvid {
class Cancelation;
class Commit;
class CommitData;
class CommitDatabase;
class CommitDatabaseRemote;
class CommitDatabaseSQLite;
class CommitDatabaseFlattener;
class CommitDatabaseServer;
class CommitDatabaseToDatabaseConverter;
class CommitDatabasing;
class CommitEvalAction;
class CommitHeader;
class CommitId;
class CommitMergeAnalysis;
class CommitMergeConflict;
class CommitMergeDocument;
class CommitMergeResolution;
class CommitMutableState;
class CommitNode;
class CommitNodeGrid;
class CommitNodeGridBuilder;
class CommitState;
class CommitStateTrace;
class CommitStateTraceProgram;
class CommitStateTracing;
class CommitStore;
class CommitStoreNotifying;
class CommitSyncData;
class CommitSynchronizer;
struct CommitSynchronizerInfo;
struct CommitSynchronizerInfoTransmit;
} // namespace Korvid

#define P_KORVID_DECLARE_COMMIT(Name)                                                              \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);
#define P_KORVID_DECLARE_COMMIT_SHARED(Name)                                                       \
    P_KORVID_DECLARE_COMMIT(Name)                                                                  \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer);
P_KORVID_DECLARE_COMMIT_SHARED(Commit)
P_KORVID_DECLARE_COMMIT_SHARED(CommitData)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabase)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabaseSQLite)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabaseRemote)
P_KORVID_DECLARE_COMMIT_SHARED(Cancelation)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabasing)
P_KORVID_DECLARE_COMMIT_SHARED(CommitEvalAction)
P_KORVID_DECLARE_COMMIT_SHARED(CommitHeader)
P_KORVID_DECLARE_COMMIT_SHARED(CommitMutableState)
P_KORVID_DECLARE_COMMIT_SHARED(CommitState)
P_KORVID_DECLARE_COMMIT_SHARED(CommitStateTrace)
P_KORVID_DECLARE_COMMIT_SHARED(CommitStateTraceProgram)
P_KORVID_DECLARE_COMMIT_SHARED(CommitStateTracing)
P_KORVID_DECLARE_COMMIT_SHARED(CommitStore)
P_KORVID_DECLARE_COMMIT_SHARED(CommitStoreNotifying)
P_KORVID_DECLARE_COMMIT_SHARED(CommitSyncData)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabaseFlattener)
P_KORVID_DECLARE_COMMIT_SHARED(CommitDatabaseToDatabaseConverter)
P_KORVID_DECLARE_COMMIT_SHARED(CommitNode)
P_KORVID_DECLARE_COMMIT_SHARED(CommitNodeGrid)
P_KORVID_DECLARE_COMMIT_SHARED(CommitNodeGridBuilder)
P_KORVID_DECLARE_COMMIT_SHARED(CommitSynchronizer)
P_KORVID_DECLARE_COMMIT_SHARED(CommitMergeAnalysis)
P_KORVID_DECLARE_COMMIT_SHARED(CommitMergeConflict)
P_KORVID_DECLARE_COMMIT_SHARED(CommitMergeDocument)
P_KORVID_DECLARE_COMMIT_SHARED(CommitMergeResolution)
P_KORVID_DECLARE_COMMIT(CommitStateBuilder)
P_KORVID_DECLARE_COMMIT(CommitDatabaseServer)
P_KORVID_DECLARE_COMMIT(CommitDatabaseHelper)
P_KORVID_DECLARE_COMMIT(CommitMergeAnalyzer)
// The synchronizer's reports are held by value: each wrapping copies.
P_KORVID_DECLARE_COMMIT(CommitSynchronizerInfo)
P_KORVID_DECLARE_COMMIT(CommitSynchronizerInfoTransmit)
PyObject* P_Korvid_CommitSynchronizerInfo_New(const Korvid::CommitSynchronizerInfo& info);
PyObject* P_Korvid_CommitSynchronizerInfoTransmit_New(const Korvid::CommitSynchronizerInfoTransmit& transmit);
#undef P_KORVID_DECLARE_COMMIT_SHARED
#undef P_KORVID_DECLARE_COMMIT

// The notifications of a commit store in slot order, around the dispatch
// error that takes an argument: X(name, operation, what it tells, how the
// store's own docstring opens: what the store does before telling).
#define P_KORVID_NOTIFICATIONS_BEFORE_ERROR(X)                                                     \
    X(notify_database_did_open, notifyDatabaseDidOpen, "a database was opened", "Empty the undo stack, then tell")  \
    X(notify_database_did_close, notifyDatabaseDidClose, "the database was closed", "Empty the undo stack, then tell") \
    X(notify_state_did_change, notifyStateDidChange, "the current state changed", "Tell")               \
    X(notify_definitions_did_change, notifyDefinitionsDidChange, "the definitions changed", "Tell")
#define P_KORVID_NOTIFICATIONS_AFTER_ERROR(X)                                                      \
    X(notify_stop_live, notifyStopLive, "live mode must stop", "Tell")                                   \
    X(notify_reset_database, notifyResetDatabase, "the database must be reset", "Tell")                  \
    X(notify_database_will_reset, notifyDatabaseWillReset, "the database is about to be reset", "Tell")  \
    X(notify_database_did_reset, notifyDatabaseDidReset, "the database was reset", "Tell")

// The end of the docstring of is_compatible on the commit side.
#define P_KORVID_COMMIT_COMPATIBLE "a commit database; False when it does not exist or is no SQLite file."

namespace P_KorvidCommits {

// The classes "O!" arguments are tested against (a stand-in that refuses
// every object while one is not registered).
PyTypeObject* commitIdClass();
PyTypeObject* commitDatabaseClass();

// The id a korvid.ValueCommitId holds.
const Korvid::CommitId& commitIdOf(PyObject* id);

// The one commit id argument under the name given.
bool parseCommitId(PyObject* args, PyObject* kwargs, const char* keyword, PyObject*& id);

// A new list of the conflicts of an analysis or of one of its documents.
PyObject* wrapConflicts(const std::vector<std::shared_ptr<Korvid::CommitMergeConflict>>& conflicts);

// The shared objects the items of a sequence hold, each of which must be an
// instance of `type`; at the first item that is not, `refuse(index, item)`
// sets the error and nothing is kept. False when the error is set (also the
// sequence protocol's own).
template <class T, class Refuse>
bool collectShared(PyObject* sequence, PyTypeObject* type, Refuse&& refuse, std::vector<std::shared_ptr<T>>& out) {
    const Py_ssize_t length = PySequence_Size(sequence);
    if (length < 0)
        return false;
    std::vector<std::shared_ptr<T>> items;
    items.reserve(static_cast<std::size_t>(length));
    for (Py_ssize_t index = 0; index < length; ++index) {
        PyObject* item = PySequence_GetItem(sequence, index);
        if (item == nullptr)
            return false;
        const int isInstance = P_KorvidCheck(item, type);
        if (isInstance == 1)
            items.push_back(P_KorvidHolder<T>(item));
        else if (isInstance == 0)
            refuse(index, item);
        Py_DECREF(item);
        if (isInstance != 1)
            return false;
    }
    out = std::move(items);
    return true;
}

} // namespace P_KorvidCommits
