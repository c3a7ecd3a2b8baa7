// The Python class korvid.Databasing: the storage of a flat document database, operation by operation.
#include "P_KorvidDatabaseMethods.h"

#include "Korvid_Databasing.h"

// Builds the Python type korvid.Databasing from a method table, a slot table and a spec, then
// registers it in the module and adds three string constants to the class. The method rows come
// from shared macros expanded for one storage type, so little is written out here. The spec
// forbids construction from Python, so an instance comes from a call that hands out an existing
// storage.
P_KORVID_SHARED_FAMILY(Databasing, Korvid::Databasing)

namespace {
namespace KORVID_UNITY_ID {

using Storage = Korvid::Databasing;

// Passed by name to P_KORVID_BLOB_STORING_ROWS, so it must stay defined until the table below is
// complete.
#define P_KORVID_FLAT_DEFINITIONS_ROWS(Store)                                                      \
    P_KORVID_DATABASE_DEFINITIONS_ROW(Store), P_KORVID_DATABASE_EXTEND_ROW(Store, kOtherKeyword, "other"),      \
        P_KORVID_DATABASE_HEXDIGEST_ROW(Store)

PyMethodDef methods[] = {
    P_KORVID_BLOB_STORING_ROWS(Storage, "the database", P_KORVID_FLAT_DEFINITIONS_ROWS, P_KORVID_BLOB_INFO_ROW,
                               "; return True when it was not stored yet."),
    P_KORVID_DATABASE_DEL_BLOB_ROW(Storage),
    P_KORVID_DATABASE_DOCUMENT_ROWS(Storage),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_FLAT_DEFINITIONS_ROWS

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Abstracts the persistence layer behind a CRUD like database.\n\n"
                                  "The storage of a flat document database, operation by operation: the\n"
                                  "same methods work over an SQLite file, a database in memory and a remote\n"
                                  "one. Get it from Database.databasing() or DatabaseSQLite.databasing();\n"
                                  "every view of one database shares its transaction and its state.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Databasing_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Databasing", sizeof(P_KorvidShared<Storage>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_Databasing_Register(PyObject* module) {
    // The constants are set on the class object, so registration has to succeed first.
    if (!P_KorvidRegister(module, &KORVID_UNITY_ID::spec, nullptr, P_KORVID_CLASS(Databasing)))
        return false;
    const char* names[] = {"TRANSACTION_DEFERRED", "TRANSACTION_IMMEDIATE", "TRANSACTION_EXCLUSIVE"};
    // One index reads both lists, so their order must agree: number 1 gives TRANSACTION_IMMEDIATE
    // the text of kModeNames[1].
    for (int number = 0; number < 3; ++number)
        P_KorvidSetConstant(P_KORVID_CLASS(Databasing), names[number],
                            P_Korvid::stringToPython(P_KorvidDatabaseMethods::kModeNames[number]));
    return true;
}
