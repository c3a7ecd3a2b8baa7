// The Python class korvid.CommitDatabase: the history of mutations in a DAG of commits.
#include "P_KorvidCommitMethods.h"

#include "P_KorvidStreams.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"

P_KORVID_SHARED_FAMILY(CommitDatabase, Korvid::CommitDatabase)

namespace {
namespace KORVID_UNITY_ID {

using Facade = Korvid::CommitDatabase;
using P_KorvidCommits::commitIdClass;
using P_KorvidCommits::commitIdOf;

// Borrows the native database from the holder of self. The methods call it inside P_KorvidCall, so
// an exception thrown by the database does not escape into the interpreter.
Facade& facade(PyObject* self) { return *P_KorvidHolder<Facade>(self); }

// Passed by name to the row macros in the method table, which lets the shared create, open and
// connect code return objects of this class.
PyObject* wrapDatabase(std::shared_ptr<Facade>&& database) { return P_Korvid_CommitDatabase_New(std::move(database)); }

// Builds the facade over an existing CommitDatabasing, whereas the static methods of the class
// start from memory, a file or a connection.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_databasing", nullptr};
    PyObject* storage = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitDatabasing)), &storage))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // The Python object is allocated first. tp_alloc fills it with zeros, so its holder is
        // null until the database exists, and the dealloc function must accept an object in that
        // state.
        PyObject* object = type->tp_alloc(type, 0);
        if (object == nullptr)
            return nullptr;
        // Covers both the making of the database and the allocation of the holder, since either
        // can throw once the Python object exists.
        try {
            auto database = Facade::make(P_KorvidHolder<Korvid::CommitDatabasing>(storage));
            // tp_alloc runs no C++ constructor, so the object cannot contain a live shared_ptr
            // directly. It keeps a raw pointer to one on the heap, which belongs to the object
            // from here on.
            reinterpret_cast<P_KorvidShared<Facade>*>(object)->holder = new std::shared_ptr<Facade>(std::move(database));
        } catch (...) {
            // Drops the only reference to the half-built object, which would leak otherwise, and
            // then lets the exception go on to P_KorvidCall.
            Py_DECREF(object);
            throw;
        }
        return object;
    });
}

PyObject* commitDatabasing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Takes a share of the storage, so the returned object stays usable after the Python
        // facade has been released.
        std::shared_ptr<Korvid::CommitDatabasing> storage = facade(self).commitDatabasing();
        return P_Korvid_CommitDatabasing_New(std::move(storage));
    });
}

PyObject* inMemory(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(facade(self).inMemory()); });
}

PyObject* streamCodecInstancing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Shares ownership in the same way as commitDatabasing. The result is the codec to give to
        // CommitData.opcodes() and blob_ids() for records of this database.
        std::shared_ptr<Korvid::StreamCodecInstancing> codec = facade(self).streamCodecInstancing();
        return P_Korvid_StreamCodecInstancing_New(std::move(codec));
    });
}

PyObject* commitHeader(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    // A false result comes with the Python exception already set, so null is returned without
    // touching the database.
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    // The id is read and the lookup done inside P_KorvidCall, so an unknown commit surfaces there
    // as an exception and no header object is made.
    return P_KorvidCall([&] { return P_Korvid_CommitHeader_New(facade(self).commitHeader(commitIdOf(id))); });
}

PyObject* commit(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid_Commit_New(facade(self).commit(commitIdOf(id))); });
}

// A commit that acts on another: label, the parent, then the target under
// the name its signature line gives it.
template <const char* target,
          Korvid::CommitId (Facade::*append)(const std::string&, const Korvid::CommitId&, const Korvid::CommitId&)>
PyObject* appendCommit(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Each instantiation has its own static table, because the third keyword is a template
    // argument. The one for kDisabled accepts label, parent_commit_id and disabled_commit_id.
    static const char* keywords[] = {"label", "parent_commit_id", target, nullptr};
    const char* label = nullptr;
    PyObject *parent = nullptr, *other = nullptr;
    // The "s" format demands a str without embedded null characters and refuses None. The label
    // points into that Python string, so it is valid only while args and kwargs are held.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!O!", P_KorvidKeywords(keywords), &label, commitIdClass(),
                                     &parent, commitIdClass(), &other))
        return nullptr;
    // The parent goes first and the commit acted on second. Keep this order, since both have the
    // same type and the compiler would accept them swapped, and a merge would then give another
    // commit. The label becomes a std::string inside the call, where a failed allocation can be
    // caught.
    return P_KorvidCall(
        [&] { return P_Korvid::wrapCommitId((facade(self).*append)(label, commitIdOf(parent), commitIdOf(other))); });
}

// These names are arrays with static storage because a string literal cannot be a template
// argument. Each must equal the name in the docstring signature, as callers may pass it by
// keyword.
constexpr char kDisabled[] = "disabled_commit_id";
constexpr char kEnabled[] = "enabled_commit_id";
constexpr char kMerged[] = "merged_commit_id";

PyObject* commitMutations(PyObject* self, PyObject* args, PyObject* kwargs) {
    // There is no parent argument, unlike in appendCommit, because the mutable state already knows
    // the commit it was built on.
    static const char* keywords[] = {"label", "commit_mutable_state", nullptr};
    const char* label = nullptr;
    PyObject* state = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!", P_KorvidKeywords(keywords), &label,
                                     P_KorvidClass(P_KORVID_CLASS(CommitMutableState)), &state))
        return nullptr;
    return P_KorvidCall([&] {
        // The database receives the shared pointer of the state and not a bare reference. The
        // wrapped id is that of the new commit, from which the next state can be built.
        return P_Korvid::wrapCommitId(
            facade(self).commitMutations(label, P_KorvidHolder<Korvid::CommitMutableState>(state)));
    });
}

// Takes any arguments and reads none.
PyObject* resetCommits(PyObject* self, PyObject*, PyObject*) {
    // The null takes the place of the arguments, so nothing the caller passed reaches the shared
    // function.
    return P_KorvidCommitMethods::resetCommits<Facade>(self, nullptr);
}

template <bool (Facade::*test)(const Korvid::CommitId&, const Korvid::CommitId&), const char* first,
          const char* second>
PyObject* relation(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The order of the two names is the order in which the ids reach the test. It matters for
    // is_ancestor: with B a child of A, (A, B) gives True and (B, A) gives False.
    static const char* keywords[] = {first, second, nullptr};
    PyObject *a = nullptr, *b = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), commitIdClass(), &a,
                                     commitIdClass(), &b))
        return nullptr;
    // A commit counts as its own ancestor, so the same id given twice yields True from is_ancestor
    // and False from is_mergeable.
    return P_KorvidCall([&] { return P_KorvidBool((facade(self).*test)(commitIdOf(a), commitIdOf(b))); });
}

// Keyword names for the relation template, which also borrows kMerged from above. They are part of
// the Python interface, so renaming one breaks callers that pass it by keyword.
constexpr char kCommitId[] = "commit_id";
constexpr char kDescendant[] = "descendant_id";
constexpr char kParent[] = "parent_commit_id";

// Shortens the flags of the rows below and is undefined again after the table. Functions with
// these flags must take self, args and kwargs.
#define P_KORVID_COMMIT_DATABASE_ARGS METH_VARARGS | METH_KEYWORDS

// Rows that come from macros are instantiated for Facade, and those that return a new database
// take wrapDatabase as well. Function templates with several arguments stand in an extra pair of
// parentheses, because the preprocessor would otherwise split them at the comma. The null row at
// the end stops Python's scan and must stay last.
PyMethodDef methods[] = {
    P_KORVID_DATABASE_CREATE_IN_MEMORY_ROW(Facade, wrapDatabase),
    P_KORVID_DATABASE_CREATE_ROW(Facade, wrapDatabase),
    P_KORVID_DATABASE_IS_COMPATIBLE_ROW(Facade, P_KORVID_COMMIT_COMPATIBLE),
    P_KORVID_DATABASE_OPEN_ROW(Facade, wrapDatabase),
    P_KORVID_COMMIT_REMOTE_ROWS(Facade, wrapDatabase),
    {"commit_databasing", commitDatabasing, METH_NOARGS,
     "commit_databasing($self)\n--\n\nReturn the CommitDatabasing behind the facade, sharing its state."},
    {"in_memory", inMemory, METH_NOARGS, "in_memory($self)\n--\n\nReturn whether the database lives in memory."},
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Facade),
    P_KORVID_DATABASE_METADATA_ROWS(Facade),
    {"stream_codec_instancing", streamCodecInstancing, METH_NOARGS,
     "stream_codec_instancing($self)\n--\n\nReturn the StreamCodecInstancing that encodes the binary data of the "
     "database (the opcodes of its commits)."},
    P_KORVID_DATABASE_DEFINITIONS_ROW(Facade),
    P_KORVID_DATABASE_EXTEND_ROW(Facade, kOtherKeyword, "other"),
    P_KORVID_DATABASE_HEXDIGEST_ROW(Facade),
    P_KORVID_BLOB_STATISTICS_ROW(Facade),
    P_KORVID_BLOB_IDS_ROW(Facade),
    P_KORVID_BLOB_ROW(Facade),
    P_KORVID_BLOB_INFO_ROW(Facade),
    P_KORVID_BLOB_INFOS_ROW(Facade),
    P_KORVID_FACADE_BLOB_ROWS(Facade, ""),
    P_KORVID_DATABASE_READ_BLOB_ROW(Facade),
    P_KORVID_COMMIT_GRAPH_ROWS(Facade),
    {"commit_header", P_KORVID_KEYWORDS(commitHeader), P_KORVID_COMMIT_DATABASE_ARGS,
     "commit_header($self, commit_id)\n--\n\nReturn the CommitHeader of commit_id: its label, its type, its "
     "parent and its timestamp. An unknown commit raises."},
    {"commit", P_KORVID_KEYWORDS(commit), P_KORVID_COMMIT_DATABASE_ARGS,
     "commit($self, commit_id)\n--\n\nReturn the Commit commit_id, its header and its opcodes (a read, not the "
     "commit of a transaction). An unknown commit raises."},
    {"disable_commit", P_KORVID_KEYWORDS((appendCommit<kDisabled, &Facade::disableCommit>)),
     P_KORVID_COMMIT_DATABASE_ARGS,
     "disable_commit($self, label, parent_commit_id, disabled_commit_id)\n--\n\nAppend on parent_commit_id a "
     "commit labelled label that hides disabled_commit_id, and return its ValueCommitId. Nothing is removed: "
     "states from there on skip the hidden commit."},
    {"enable_commit", P_KORVID_KEYWORDS((appendCommit<kEnabled, &Facade::enableCommit>)),
     P_KORVID_COMMIT_DATABASE_ARGS,
     "enable_commit($self, label, parent_commit_id, enabled_commit_id)\n--\n\nAppend on parent_commit_id a commit "
     "labelled label that unhides enabled_commit_id, and return its ValueCommitId."},
    {"merge_commit", P_KORVID_KEYWORDS((appendCommit<kMerged, &Facade::mergeCommit>)),
     P_KORVID_COMMIT_DATABASE_ARGS,
     "merge_commit($self, label, parent_commit_id, merged_commit_id)\n--\n\nAppend a commit labelled label that "
     "reduces the two heads parent_commit_id and merged_commit_id to one, and return its ValueCommitId. The "
     "reduction is deterministic but not commutative: swapping the two gives another commit. Two commits of "
     "which one is the ancestor of the other are refused."},
    {"commit_mutations", P_KORVID_KEYWORDS(commitMutations), P_KORVID_COMMIT_DATABASE_ARGS,
     "commit_mutations($self, label, commit_mutable_state)\n--\n\nAppend the opcodes the CommitMutableState "
     "recorded as a new commit labelled label on the state's commit, and return its ValueCommitId. The state "
     "must be built on this database's definitions."},
    {"delete_commit", P_KORVID_COMMIT_METHOD(deleteCommit<Facade>), P_KORVID_COMMIT_DATABASE_ARGS,
     "delete_commit($self, commit_id)\n--\n\nDelete the commit commit_id, which must be a head. A trick for "
     "interactive demonstrations, not a regular feature."},
    {"reset_commits", P_KORVID_KEYWORDS(resetCommits), P_KORVID_COMMIT_DATABASE_ARGS,
     "reset_commits($self)\n--\n\nRemove every commit except the first one. A trick for interactive "
     "demonstrations, not a regular feature."},
    {"is_ancestor", P_KORVID_KEYWORDS((relation<&Facade::isAncestor, kCommitId, kDescendant>)),
     P_KORVID_COMMIT_DATABASE_ARGS,
     "is_ancestor($self, commit_id, descendant_id)\n--\n\nReturn whether commit_id is an ancestor of "
     "descendant_id. A commit is its own ancestor, and a Merge commit is reached through its parent and its "
     "target."},
    {"is_mergeable", P_KORVID_KEYWORDS((relation<&Facade::isMergeable, kParent, kMerged>)),
     P_KORVID_COMMIT_DATABASE_ARGS,
     "is_mergeable($self, parent_commit_id, merged_commit_id)\n--\n\nReturn whether the two commits have "
     "diverged: neither is an ancestor of the other."},
    {"blob_getting", P_KorvidDatabaseMethods::viewAs<Facade, Korvid::BlobGetting, P_Korvid_BlobGetting_New>,
     METH_NOARGS, "blob_getting($self)\n--\n\nReturn the database as a BlobGetting, sharing its state."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_COMMIT_DATABASE_ARGS

// Slot values are plain void pointers, hence the casts of the functions and the const_cast of the
// text. The first lines of the text, up to the two dashes, are what Python shows as the signature,
// so they must follow the keywords of construct.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitDatabase(commit_databasing)\n--\n\n"
                                  "A Commit database keeps the history of mutations in a DAG of commits.\n\n"
                                  "Documents are read through states (CommitStateBuilder) and written\n"
                                  "through mutable states and commit_mutations(). Make one with the static\n"
                                  "methods create_in_memory(), create(file_path) or open(file_path,\n"
                                  "readonly=False), or over a CommitDatabasing with the constructor.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabase_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The basic size must be that of the struct construct casts to, or the holder would lie outside
// the allocated memory. The class cannot be derived from in Python.
PyType_Spec spec = {"korvid.CommitDatabase", sizeof(P_KorvidShared<Facade>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabase, KORVID_UNITY_ID::spec, nullptr)
