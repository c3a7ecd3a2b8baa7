// The KTL front end's factory of commit databases, a member of KTLHelper
// built over the commit engine.
#include "Korvid_CommitDatabase.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_KTLHelper.h"

namespace Korvid {

std::shared_ptr<CommitDatabase>
KTLHelper::createCommitDatabase(const std::string& path, const std::shared_ptr<KTLDefinitions>& definitions,
                                const std::string& documentation) {
    auto database = CommitDatabase::create(path, documentation);
    database->extendDefinitions(KTLDefinitionsToDefinitions::convert(definitions));
    return database;
}

} // namespace Korvid
