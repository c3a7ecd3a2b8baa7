#include "P_KorvidDatabaseMethods.h"

#include "Korvid_Database.h"

P_KORVID_SHARED_FAMILY(Database, Korvid::Database)

namespace {
namespace KORVID_UNITY_ID {

using Facade = Korvid::Database;

Facade& facade(PyObject* self) { return *P_KorvidHolder<Facade>(self); }

PyObject* wrapDatabase(std::shared_ptr<Facade>&& database) { return P_Korvid_Database_New(std::move(database)); }

PyObject* inMemory(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(facade(self).inMemory()); });
}

PyObject* databasing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_Databasing_New(facade(self).databasing()); });
}

PyMethodDef methods[] = {
    P_KORVID_DATABASE_FACTORY_ROWS(Facade, wrapDatabase, P_KORVID_DATABASE_FLAT_COMPATIBLE),
    P_KORVID_DATABASE_REMOTE_ROWS(Facade, wrapDatabase),
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Facade),
    {"in_memory", inMemory, METH_NOARGS, "in_memory($self)\n--\n\nReturn whether the database lives in memory."},
    P_KORVID_DATABASE_METADATA_ROWS(Facade),
    P_KORVID_DATABASE_EXTEND_ROW(Facade, kDefinitionsKeyword, "definitions"),
    P_KORVID_DATABASE_HEXDIGEST_ROW(Facade),
    P_KORVID_BLOB_GETTING_ROWS(Facade),
    P_KORVID_FACADE_BLOB_ROWS(Facade, " Needs an open transaction."),
    P_KORVID_DATABASE_RANGE_ROWS(Facade),
    P_KORVID_DATABASE_TRANSACTION_ROWS(Facade),
    P_KORVID_DATABASE_DEFINITIONS_ROW(Facade),
    P_KORVID_DATABASE_DOCUMENT_ROWS(Facade),
    {"databasing", databasing, METH_NOARGS,
     "databasing($self)\n--\n\nReturn the Databasing behind the facade, sharing its state."},
    {"attachment_getting",
     P_KorvidDatabaseMethods::viewAs<Facade, Korvid::AttachmentGetting, P_Korvid_AttachmentGetting_New>, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn the database as an AttachmentGetting, sharing its state."},
    {"blob_getting", P_KorvidDatabaseMethods::viewAs<Facade, Korvid::BlobGetting, P_Korvid_BlobGetting_New>,
     METH_NOARGS,
     "blob_getting($self)\n--\n\nReturn the database as a BlobGetting, sharing its state."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A Database is a CRUD like transactional database.\n\n"
                                  "It stores documents, addressed by an attachment and a key, blobs and\n"
                                  "the definitions every stored value is typed by. Make one with the\n"
                                  "static methods create_in_memory(), create(file_path) or\n"
                                  "open(file_path, readonly=False).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Database_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Database", sizeof(P_KorvidShared<Facade>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Database, KORVID_UNITY_ID::spec, nullptr)
