// The facade's reads and writes that depend on where the store lies.
#include "Korvid_CommitDatabaseAccess.h"

#include "Korvid_CommitDatabaseLocalAccess.h"
#include "Korvid_CommitDatabaseRemoteAccess.h"
#include "Korvid_CommitDatabaseSQLite.h"

namespace Korvid {

std::unique_ptr<CommitDatabaseAccess> CommitDatabaseAccess::make(CommitDatabase& database) {
    // The store stays owned by the facade's const shared pointer, so the reference handed over
    // here is valid as long as the facade keeps it.
    if (auto* local = dynamic_cast<CommitDatabaseSQLite*>(database.commitDatabasing().get()))
        return std::make_unique<CommitDatabaseLocalAccess>(database, *local);
    return std::make_unique<CommitDatabaseRemoteAccess>(database);
}

namespace {
// Static storage, because _component keeps only an address: it points here until the first ask(),
// whose argument must likewise outlive its question.
const std::string kNoQuestion;
} // namespace

CommitDatabaseAccess::CommitDatabaseAccess(CommitDatabase& database) : _database(database), _component(&kNoQuestion) {}

CommitDatabaseAccess::~CommitDatabaseAccess() = default;

} // namespace Korvid
