#include "P_KorvidDatabaseMethods.h"

#include "Korvid_DatabaseSQLite.h"
#include "Korvid_SQLite.h"

P_KORVID_SHARED_FAMILY(DatabaseSQLite, Korvid::DatabaseSQLite)

namespace {
namespace KORVID_UNITY_ID {

using Implementation = Korvid::DatabaseSQLite;

PyObject* wrapImplementation(std::shared_ptr<Implementation>&& database) {
    return P_Korvid_DatabaseSQLite_New(std::move(database));
}

// Takes no arguments and reads none of those given.
PyObject* sqlite(PyObject* self, PyObject*, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::SQLite> connection = P_KorvidHolder<Implementation>(self)->sqlite();
        return P_Korvid_SQLite_New(std::move(connection));
    });
}

PyMethodDef methods[] = {
    {"sqlite", P_KORVID_KEYWORDS(sqlite), METH_VARARGS | METH_KEYWORDS,
     "sqlite($self)\n--\n\nReturn the SQLite connection of the database, for its settings and limits."},
    P_KORVID_DATABASE_FACTORY_ROWS(Implementation, wrapImplementation, P_KORVID_DATABASE_FLAT_COMPATIBLE),
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Implementation),
    {"databasing", P_KorvidDatabaseMethods::viewAs<Implementation, Korvid::Databasing, P_Korvid_Databasing_New>,
     METH_NOARGS,
     "databasing($self)\n--\n\nReturn the database seen through its Databasing interface, sharing its state."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A flat document database in an SQLite file or in memory.\n\n"
                                  "The implementation itself, for its SQLite connection; documents, blobs,\n"
                                  "definitions and transactions are reached through databasing(). Make one\n"
                                  "with create_in_memory(), create(file_path) or open(file_path).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DatabaseSQLite_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DatabaseSQLite", sizeof(P_KorvidShared<Implementation>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DatabaseSQLite, KORVID_UNITY_ID::spec, nullptr)
