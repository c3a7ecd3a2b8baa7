// The KTL front end's factory of commit databases, over the commit engine.
#include "Korvid_KTLHelperCommitDatabase.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"

namespace Korvid {

std::shared_ptr<CommitDatabase>
KTLHelperCommitDatabase::createCommitDatabase(const std::string& path,
                                              const std::shared_ptr<KTLDefinitions>& definitions,
                                              const std::string& documentation) {
    auto database = CommitDatabase::create(path, documentation);
    database->extendDefinitions(KTLDefinitionsToDefinitions::convert(definitions));
    return database;
}

} // namespace Korvid
