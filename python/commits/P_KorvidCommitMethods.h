#pragma once
// The reads of the commit graph that the facade korvid.CommitDatabase and the
// storage interface korvid.CommitDatabasing share: templates over the runtime
// class the object holds (the two have the operations but no common base),
// each with its one row.

#include "P_KorvidCommits.h"

#include "P_KorvidDatabaseMethods.h"

#include "Korvid_CommitId.h"

namespace P_KorvidCommitMethods {

using P_KorvidDatabaseMethods::storeOf;

template <class Store>
PyObject* commitIds(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitIdSet(storeOf<Store>(self).commitIds()); });
}

template <class Store>
PyObject* headCommitIds(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitIdSet(storeOf<Store>(self).headCommitIds()); });
}

template <class Store>
PyObject* childrenCommitIds(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapCommitIdSet(storeOf<Store>(self).childrenCommitIds(P_KorvidCommits::commitIdOf(id)));
    });
}

template <class Store>
PyObject* nephewCommitIds(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapCommitIdSet(storeOf<Store>(self).nephewCommitIds(P_KorvidCommits::commitIdOf(id)));
    });
}

template <class Store>
PyObject* firstCommitId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapOptionalCommitId(storeOf<Store>(self).firstCommitId()); });
}

template <class Store>
PyObject* lastCommitId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapOptionalCommitId(storeOf<Store>(self).lastCommitId()); });
}

template <class Store>
PyObject* commitExists(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidBool(storeOf<Store>(self).commitExists(P_KorvidCommits::commitIdOf(id))); });
}

template <class Store>
PyObject* deleteCommit(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&] {
        storeOf<Store>(self).deleteCommit(P_KorvidCommits::commitIdOf(id));
        Py_RETURN_NONE;
    });
}

template <class Store>
PyObject* resetCommits(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        storeOf<Store>(self).resetCommits();
        Py_RETURN_NONE;
    });
}

} // namespace P_KorvidCommitMethods

#define P_KORVID_COMMIT_METHOD(...)                                                                \
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(P_KorvidCommitMethods::__VA_ARGS__))

// From commit_ids to commit_exists, in table order.
#define P_KORVID_COMMIT_GRAPH_ROWS(Store)                                                          \
    {"commit_ids", P_KorvidCommitMethods::commitIds<Store>, METH_NOARGS,                           \
     "commit_ids($self)\n--\n\nReturn a set of the ValueCommitId of every commit."},               \
    {"head_commit_ids", P_KorvidCommitMethods::headCommitIds<Store>, METH_NOARGS,                  \
     "head_commit_ids($self)\n--\n\nReturn a set of the ValueCommitId of the heads of the DAG: the commits no "    \
     "commit names as its parent and no Merge commit as its target."},                             \
    {"children_commit_ids", P_KORVID_COMMIT_METHOD(childrenCommitIds<Store>), METH_VARARGS | METH_KEYWORDS,      \
     "children_commit_ids($self, commit_id)\n--\n\nReturn a set of the ValueCommitId of the commits whose parent " \
     "is commit_id."},                                                                             \
    {"nephew_commit_ids", P_KORVID_COMMIT_METHOD(nephewCommitIds<Store>), METH_VARARGS | METH_KEYWORDS,          \
     "nephew_commit_ids($self, commit_id)\n--\n\nReturn a set of the ValueCommitId of the nephews of commit_id: "  \
     "the Merge commits whose target it is."},                                                     \
    {"first_commit_id", P_KorvidCommitMethods::firstCommitId<Store>, METH_NOARGS,                  \
     "first_commit_id($self)\n--\n\nReturn the ValueCommitId of the first commit, or None when there is none."},  \
    {"last_commit_id", P_KorvidCommitMethods::lastCommitId<Store>, METH_NOARGS,                    \
     "last_commit_id($self)\n--\n\nReturn the ValueCommitId of the last commit (the latest timestamp), or None "   \
     "when there is none."},                                                                       \
    {"commit_exists", P_KORVID_COMMIT_METHOD(commitExists<Store>), METH_VARARGS | METH_KEYWORDS,   \
     "commit_exists($self, commit_id)\n--\n\nReturn whether the database holds the commit commit_id."}
