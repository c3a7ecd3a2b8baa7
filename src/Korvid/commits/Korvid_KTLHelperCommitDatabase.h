#pragma once

#include <memory>
#include <string>

namespace Korvid {

class CommitDatabase;
class KTLDefinitions;

// The commit database made from KTL definitions.
class KTLHelperCommitDatabase {
public:
    // A new commit database file holding the definitions converted; a file
    // created before a later step failed stays.
    static std::shared_ptr<CommitDatabase> createCommitDatabase(const std::string& path,
                                                                const std::shared_ptr<KTLDefinitions>& definitions,
                                                                const std::string& documentation);
};

} // namespace Korvid
