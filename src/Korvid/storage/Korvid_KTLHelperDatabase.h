#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Database;
class KTLDefinitions;

// The flat database made from KTL definitions.
class KTLHelperDatabase {
public:
    // A new database file holding the definitions converted; a file created
    // before a later step failed stays.
    static std::shared_ptr<Database> createDatabase(const std::string& path,
                                                    const std::shared_ptr<KTLDefinitions>& definitions,
                                                    const std::string& documentation);
};

} // namespace Korvid
