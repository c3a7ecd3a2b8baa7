/*
 * Exposes an SQLite-backed commit database to Python as korvid.CommitDatabaseSQLite. The Python
 * object holds the C++ database through a shared pointer, and the functions here reach it with
 * P_KorvidHolder inside P_KorvidCall. Instances come from the factory rows of the method table,
 * not from a constructor. The class itself offers the connection and explicit transactions, while
 * commits and blobs are reached through the commit_databasing() view, which shares the same state.
 * A caller begins a transaction, writes through the view, then commits or rolls back.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDatabaseMethods.h"

#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_SQLite.h"

P_KORVID_SHARED_FAMILY(CommitDatabaseSQLite, Korvid::CommitDatabaseSQLite)

namespace {
namespace KORVID_UNITY_ID {

using Implementation = Korvid::CommitDatabaseSQLite;

// Given to the factory rows as the last step of making a database. Moving the pointer passes the
// caller's share of the ownership on to the Python object.
PyObject* wrapImplementation(std::shared_ptr<Implementation>&& database) {
    return P_Korvid_CommitDatabaseSQLite_New(std::move(database));
}

// Takes no arguments and reads none of those given.
PyObject* sqlite(PyObject* self, PyObject*, PyObject*) {
    return P_KorvidCall([self] {
        // This shared pointer gives the wrapper its own share, so a connection kept in Python
        // stays alive after the database object is gone.
        std::shared_ptr<Korvid::SQLite> connection = P_KorvidHolder<Implementation>(self)->sqlite();
        return P_Korvid_SQLite_New(std::move(connection));
    });
}

// Always exclusive: the transaction is meant for writing many blobs at once.
PyObject* beginTransaction(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        P_KorvidHolder<Implementation>(self)->beginTransaction(Korvid::TransactionMode::Exclusive);
        Py_RETURN_NONE;
    });
}

// The null row ends the table, so new rows go above it. Flags must agree with the function:
// METH_NOARGS passes two parameters, METH_KEYWORDS three.
PyMethodDef methods[] = {
    {"sqlite", P_KORVID_KEYWORDS(sqlite), METH_VARARGS | METH_KEYWORDS,
     "sqlite($self)\n--\n\nReturn the SQLite connection of the database, for its settings and limits."},
    P_KORVID_DATABASE_FACTORY_ROWS(Implementation, wrapImplementation,
                                   P_KORVID_COMMIT_COMPATIBLE),
    {"commit_databasing",
     P_KorvidDatabaseMethods::viewAs<Implementation, Korvid::CommitDatabasing, P_Korvid_CommitDatabasing_New>,
     METH_NOARGS,
     "commit_databasing($self)\n--\n\nReturn the database seen through its CommitDatabasing interface, sharing "
     "its state."},
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Implementation),
    {"begin_transaction", beginTransaction, METH_NOARGS,
     "begin_transaction($self)\n--\n\nBegin an exclusive transaction, to create many blobs at once."},
    {"commit", P_KorvidDatabaseMethods::commit<Implementation>, METH_NOARGS,
     "commit($self)\n--\n\nCommit the transaction."},
    {"rollback", P_KorvidDatabaseMethods::rollback<Implementation>, METH_NOARGS,
     "rollback($self)\n--\n\nRoll the transaction back."},
    {"in_transaction", P_KorvidDatabaseMethods::inTransaction<Implementation>, METH_NOARGS,
     "in_transaction($self)\n--\n\nReturn whether a transaction is open."},
    {nullptr, nullptr, 0, nullptr},
};

// There is no Py_tp_new slot, in line with the flag in spec that forbids instantiation.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A commit database in an SQLite file or in memory.\n\n"
                                  "The implementation itself, for its SQLite connection and its explicit\n"
                                  "transactions; the commits, blobs and definitions are reached through\n"
                                  "commit_databasing(), or CommitDatabase(commit_databasing). Make one\n"
                                  "with create_in_memory(), create(file_path) or open(file_path).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabaseSQLite_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitDatabaseSQLite", sizeof(P_KorvidShared<Implementation>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseSQLite, KORVID_UNITY_ID::spec, nullptr)
