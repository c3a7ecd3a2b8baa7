#include "P_KorvidDatabaseMethods.h"

#include "Korvid_DatabaseRemote.h"

P_KORVID_SHARED_FAMILY(DatabaseRemote, Korvid::DatabaseRemote)

namespace {
namespace KORVID_UNITY_ID {

using Implementation = Korvid::DatabaseRemote;

PyObject* wrapImplementation(std::shared_ptr<Implementation>&& database) {
    return P_Korvid_DatabaseRemote_New(std::move(database));
}

PyMethodDef methods[] = {
    P_KORVID_DATABASE_REMOTE_ROWS(Implementation, wrapImplementation),
    {"close", P_KorvidDatabaseMethods::close<Implementation>, METH_NOARGS,
     "close($self)\n--\n\nClose the connection, for every object that shares it."},
    {"is_closed", P_KorvidDatabaseMethods::isClosed<Implementation>, METH_NOARGS,
     "is_closed($self)\n--\n\nReturn whether the connection is closed."},
    {"databasing", P_KorvidDatabaseMethods::viewAs<Implementation, Korvid::Databasing, P_Korvid_Databasing_New>,
     METH_NOARGS,
     "databasing($self)\n--\n\nReturn the database seen through its Databasing interface, sharing its "
     "connection."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One named database of a remote database server, over TCP or a\n"
                                  "UNIX-domain socket.\n\n"
                                  "The implementation itself; documents, blobs, definitions and\n"
                                  "transactions are reached through databasing(). Make one with\n"
                                  "connect(database, host) or connect_local(database, socket_path);\n"
                                  "databases(host) and databases_local(socket_path) list the names a\n"
                                  "server offers.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DatabaseRemote_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DatabaseRemote", sizeof(P_KorvidShared<Implementation>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DatabaseRemote, KORVID_UNITY_ID::spec, nullptr)
