#pragma once
// The family functions of the database bindings: the facade korvid.Database,
// the storage interface korvid.Databasing, the SQLite implementation
// korvid.DatabaseSQLite, the copier, the converter into a commit database
// and the record of a transfer.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>

namespace Korvid {
class Database;
class DatabaseCopier;
class DatabaseRemote;
class DatabaseSQLite;
class Databasing;
class DatabaseToCommitDatabaseConverter;
struct DatabaseTransferInfo;
} // namespace Korvid

#define P_KORVID_DECLARE_DATABASE(Name)                                                            \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer);
P_KORVID_DECLARE_DATABASE(Database)
P_KORVID_DECLARE_DATABASE(Databasing)
P_KORVID_DECLARE_DATABASE(DatabaseSQLite)
P_KORVID_DECLARE_DATABASE(DatabaseRemote)
P_KORVID_DECLARE_DATABASE(DatabaseCopier)
P_KORVID_DECLARE_DATABASE(DatabaseToCommitDatabaseConverter)
#undef P_KORVID_DECLARE_DATABASE

// The counts are held in the object itself.
bool P_Korvid_DatabaseTransferInfo_Register(PyObject* module);
int P_Korvid_DatabaseTransferInfo_Check(PyObject* object);
PyObject* P_Korvid_DatabaseTransferInfo_New(int64_t documents, int64_t blobs);
// The same from the counts a transfer of the runtime returns.
PyObject* P_Korvid_DatabaseTransferInfo_New(const Korvid::DatabaseTransferInfo& info);
