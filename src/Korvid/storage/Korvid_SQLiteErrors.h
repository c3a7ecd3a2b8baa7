#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

namespace Korvid {
class SQLite;
}

// The raisers of the SQLite storage layer. Each takes the component of the
// class that met the failure first and returns the Error for it to throw.
namespace Korvid::SQLiteErrors {

inline const std::string domain = "SQLiteErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    openFailed = 0,
    schemaRefused = 0,
    databaseClosed = 1,
    alreadyOpened = 2,
    codecNotSupported = 10,
    transactionInProgress = 20,
    // A commit or a mutation with no live transaction, whether none was
    // begun or it was rolled back.
    commitWithoutTransaction = 21,
    commitAfterRollback = 21,
    mutateWithoutTransaction = 22,
    mutateAfterRollback = 22,
    invalidTransactionMode = 23,
    transactionLeftOpen = 24,
    functionFailed = 30,
    rowNotStored = 30,
    databaseBusy = 31,
    blobSizeMismatch = 40,
    corruptedRow = 41,
    invalidPragma = 50,
};

// The path is the connection's own.
Error openFailed(const std::string& component, const SQLite& connection, const std::string& message);
// A korvid table of the file whose schema holds what korvid does not write
// there (`found`), which would run inside korvid's writes: the file is not
// opened.
Error schemaRefused(const std::string& component, const SQLite& connection, const std::string& table,
                    const std::string& found);
Error databaseClosed(const std::string& component, const std::string& operation);
Error alreadyOpened(const std::string& component);
Error codecNotSupported(const std::string& component, const std::string& name);
Error transactionInProgress(const std::string& component, const std::string& operation);
Error commitWithoutTransaction(const std::string& component);
Error mutateWithoutTransaction(const std::string& component, const std::string& operation);
// The same refusals after SQLite rolled back the transaction the caller had
// begun: they name that rollback.
Error commitAfterRollback(const std::string& component);
Error mutateAfterRollback(const std::string& component, const std::string& operation);
// A write or a commit on a connection whose failed write left a
// transaction that could not be ended.
Error transactionLeftOpen(const std::string& component, const std::string& operation);
// The failure of a library call made while a transaction was open
// (`wasInTransaction`): when the call ended that transaction, the message
// says that it was rolled back; otherwise the error as it is.
Error endingTransaction(const Error& error, sqlite3* connection, bool wasInTransaction);
Error functionFailed(const std::string& component, const std::string& name, const std::string& message);
Error databaseBusy(const std::string& component, const std::string& name, const std::string& message);
// An insert that changed no row where none was stored under its key: what
// the file's own constraints dropped is never "stored already".
Error rowNotStored(const std::string& component, const std::string& table);
Error blobSizeMismatch(const std::string& component, const std::string& operation, int64_t rowId,
                       uint64_t required, uint64_t found);
// A stored value that breaks what its table holds: NULL or a value of
// another type where the column must hold `expected`, named by table and
// column.
Error corruptedRow(const std::string& component, const std::string& table, const std::string& column,
                   const std::string& found, const std::string& expected);
// A transaction mode other than Deferred, Immediate and Exclusive; nothing
// is sent to the library.
Error invalidTransactionMode(const std::string& component, const std::string& operation, int32_t mode);
// A pragma key or value that is not one plain name or literal; nothing is
// sent to the library.
Error invalidPragma(const std::string& component, const std::string& operation, const std::string& text);

} // namespace Korvid::SQLiteErrors
