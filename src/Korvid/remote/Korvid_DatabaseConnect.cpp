// The remote factories of the flat database facade, members of Database
// built here where the remote database is.
#include "Korvid_Database.h"
#include "Korvid_DatabaseRemote.h"

namespace Korvid {

std::shared_ptr<Database> Database::connect(const std::string& database, const std::string& host,
                                            const std::string& service) {
    return Database::make(DatabaseRemote::connect(database, host, service));
}

std::shared_ptr<Database> Database::connectLocal(const std::string& database, const std::string& path) {
    return Database::make(DatabaseRemote::connectLocal(database, path));
}

std::vector<std::string> Database::databases(const std::string& host, const std::string& service) {
    return DatabaseRemote::databases(host, service);
}

std::vector<std::string> Database::databasesLocal(const std::string& path) {
    return DatabaseRemote::databasesLocal(path);
}

} // namespace Korvid
