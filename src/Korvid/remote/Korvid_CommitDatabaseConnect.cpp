// The remote factories of the commit database facade, members of
// CommitDatabase built here where the remote commit database is.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"

namespace Korvid {

std::shared_ptr<CommitDatabase> CommitDatabase::connect(const std::string& host, const std::string& service) {
    return CommitDatabase::make(CommitDatabaseRemote::connect(host, service));
}

std::shared_ptr<CommitDatabase> CommitDatabase::connectLocal(const std::string& path) {
    return CommitDatabase::make(CommitDatabaseRemote::connectLocal(path));
}

} // namespace Korvid
