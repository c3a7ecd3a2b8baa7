/*
 * Holds the one-shot failure that tests arm, and the cleanup of a failed savepoint.
 */
#include "Korvid_SQLiteSavepoint.h"

#include "Korvid_SQLiteErrors.h"

#include <atomic>

namespace Korvid {

namespace {
std::atomic<bool> savepointFailureArmed{false};
}

void SQLiteSavepoint::afterInsert(const std::string& component) {
    if (savepointFailureArmed.exchange(false))
        throw SQLiteErrors::functionFailed(component, "write", "injected failure");
}

void SQLiteSavepoint::failNextAfterInsert() { savepointFailureArmed = true; }

void SQLiteSavepoint::undo(SQLite& connection) noexcept {
    try {
        connection.exec("ROLLBACK TO s");
    } catch (...) {
    }
    // ROLLBACK TO leaves the savepoint open, so it still has to be released, even when the
    // rollback itself threw.
    try {
        connection.exec("RELEASE s");
    } catch (...) {
    }
}

} // namespace Korvid
