// The remote factories of the commit database facade.
#include "Korvid_CommitDatabaseConnect.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"

namespace Korvid {

std::shared_ptr<CommitDatabase> CommitDatabaseConnect::connect(const std::string& host, const std::string& service) {
    return CommitDatabase::make(CommitDatabaseRemote::connect(host, service));
}

std::shared_ptr<CommitDatabase> CommitDatabaseConnect::connectLocal(const std::string& path) {
    return CommitDatabase::make(CommitDatabaseRemote::connectLocal(path));
}

} // namespace Korvid
