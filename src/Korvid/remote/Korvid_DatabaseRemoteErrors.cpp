// The raisers of a remote flat database client: no current database, a name that is not a database.
#include "Korvid_DatabaseRemoteErrors.h"

namespace Korvid::DatabaseRemoteErrors {

Error noCurrentDatabase(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::noCurrentDatabase, "No current database [" + context + "].");
}

Error notADatabaseName(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::notADatabaseName,
                       "'" + name + "' is not a database name of the repository [" + context + "].");
}

} // namespace Korvid::DatabaseRemoteErrors
