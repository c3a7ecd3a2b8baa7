// The raisers of the SQLite storage layer: opening, closed files, transactions, busy files, corrupted rows.
#include "Korvid_SQLiteErrors.h"

#include "Korvid_SQLite.h"

#include <sqlite3.h>

namespace Korvid::SQLiteErrors {

// Builds the Error values of the storage classes and returns them, so the throw stays at the call
// site and nothing here keeps state. The raisers end in Error::make with a fixed code;
// schemaRefused and rowNotStored get there through openFailed and functionFailed, which they hand
// a worded cause. endingTransaction differs: it takes a finished error and asks SQLite whether the
// connection's transaction survived the failed call.
Error openFailed(const std::string& component, const SQLite& connection, const std::string& message) {
    return Error::make(component, domain, Code::openFailed,
                       "open " + connection.path().string() + " failed with error " + message + ".");
}

// The cause is passed without a final period because openFailed adds one: for table T and found "a
// trigger" the message ends "failed with error T holds a trigger, which korvid does not write."
Error schemaRefused(const std::string& component, const SQLite& connection, const std::string& table,
                    const std::string& found) {
    return openFailed(component, connection, table + " holds " + found + ", which korvid does not write");
}

Error databaseClosed(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::databaseClosed, "The database in closed [" + operation + "]");
}

Error alreadyOpened(const std::string& component) {
    return Error::make(component, domain, Code::alreadyOpened, "The database is already opened.");
}

Error codecNotSupported(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::codecNotSupported, "The codec " + name + " is not supported.");
}

Error transactionInProgress(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::transactionInProgress,
                       "Start a transaction while a transaction is already in progress [" + operation + "].");
}

Error commitWithoutTransaction(const std::string& component) {
    return Error::make(component, domain, Code::commitWithoutTransaction,
                       "Commit attempt when no transaction is open.");
}

Error mutateWithoutTransaction(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::mutateWithoutTransaction,
                       "attempt to mutate when no transaction is open [" + operation + "].");
}

// The code has the same value, 21, as commitWithoutTransaction, so a handler that tests the number
// treats both alike and only the message tells of the rollback. mutateAfterRollback pairs with
// mutateWithoutTransaction in the same way, at 22.
Error commitAfterRollback(const std::string& component) {
    return Error::make(component, domain, Code::commitAfterRollback,
                       "Commit attempt when no transaction is open: the transaction was rolled back after a failure.");
}

Error mutateAfterRollback(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::mutateAfterRollback,
                       "attempt to mutate when no transaction is open [" + operation +
                           "]: the transaction was rolled back after a failure.");
}

Error transactionLeftOpen(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::transactionLeftOpen,
                       "A failed write left a transaction that could not be ended: the connection refuses writes "
                       "until it is rolled back or closed [" + operation + "].");
}

// wasInTransaction must be sampled before the failing call, as SQLiteBlob::open does: afterwards,
// autocommit mode alone cannot tell a transaction that was rolled back from one that was never
// begun.
Error endingTransaction(const Error& error, sqlite3* connection, bool wasInTransaction) {
    // sqlite3_get_autocommit returns 0 while a transaction is open, so an error that left the
    // transaction alive passes through unchanged. The null test has to come before that call.
    if (!wasInTransaction || connection == nullptr || sqlite3_get_autocommit(connection) == 0)
        return error;
    // Component, domain and code are carried over, so handlers still see the first failure. A
    // "write" failure becomes "SQLite function write failed with error disk I/O error. The
    // transaction was rolled back."
    return Error::make(error.component(), error.domain(), error.code(),
                       error.message() + " The transaction was rolled back.");
}

Error functionFailed(const std::string& component, const std::string& name, const std::string& message) {
    return Error::make(component, domain, Code::functionFailed,
                       "SQLite function " + name + " failed with error " + message + ".");
}

Error rowNotStored(const std::string& component, const std::string& table) {
    return functionFailed(component, "step", "no row was stored in " + table);
}

// Has its own code, apart from functionFailed, so that a caller can tell a lock from other
// failures. SQLiteBlob::open chooses it on the low byte of the result, which also catches extended
// busy codes: 517 & 0xff is 5, SQLITE_BUSY.
Error databaseBusy(const std::string& component, const std::string& name, const std::string& message) {
    return Error::make(component, domain, Code::databaseBusy,
                       "Database is busy: command " + name + " failed with error " + message + ".");
}

// The expected size comes before the size met; both are uint64_t, so swapped arguments would
// compile and only the message would be wrong.
Error blobSizeMismatch(const std::string& component, const std::string& operation, int64_t rowId,
                       uint64_t required, uint64_t found) {
    return Error::make(component, domain, Code::blobSizeMismatch,
                       "Blob size mismatch for rowId " + std::to_string(rowId) + " required " +
                           std::to_string(required) + ", got " + std::to_string(found) + " [" + operation + "].");
}

// Found and expected are type names, not the stored value: a NULL in a payload column reads "holds
// NULL, BLOB required."
Error corruptedRow(const std::string& component, const std::string& table, const std::string& column,
                   const std::string& found, const std::string& expected) {
    return Error::make(component, domain, Code::corruptedRow,
                       "Corrupted row in " + table + ": column " + column + " holds " + found + ", " + expected +
                           " required.");
}

Error invalidTransactionMode(const std::string& component, const std::string& operation, int32_t mode) {
    return Error::make(component, domain, Code::invalidTransactionMode,
                       "Invalid transaction mode " + std::to_string(mode) + " [" + operation + "].");
}

Error invalidPragma(const std::string& component, const std::string& operation, const std::string& text) {
    return Error::make(component, domain, Code::invalidPragma,
                       "Refused pragma text: " + text + " [" + operation + "].");
}

} // namespace Korvid::SQLiteErrors
