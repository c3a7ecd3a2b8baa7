// The KTL front end's database factory, a member of KTLHelper built over the
// flat database, so that the front end never includes the storage layer.
#include "Korvid_Database.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_KTLHelper.h"

namespace Korvid {

std::shared_ptr<Database> KTLHelper::createDatabase(const std::string& path,
                                                    const std::shared_ptr<KTLDefinitions>& definitions,
                                                    const std::string& documentation) {
    auto database = Database::create(path, documentation);
    database->extendDefinitions(KTLDefinitionsToDefinitions::convert(definitions));
    return database;
}

} // namespace Korvid
