// KTLHelper's factory of commit databases, which the KTL front end declares
// and only the commit engine, above it, can define.
#include "Korvid_KTLHelper.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"

namespace Korvid {

std::shared_ptr<CommitDatabase> KTLHelper::createCommitDatabase(const std::string& path,
                                                                const std::shared_ptr<KTLDefinitions>& definitions,
                                                                const std::string& documentation) {
    auto database = CommitDatabase::create(path, documentation);
    database->extendDefinitions(KTLDefinitionsToDefinitions::convert(definitions));
    return database;
}

} // namespace Korvid
