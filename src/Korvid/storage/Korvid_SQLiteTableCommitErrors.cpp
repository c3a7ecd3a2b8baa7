// The raiser of a file that lacks the tables of a commit database.
#include "Korvid_SQLiteTableCommitErrors.h"

namespace Korvid::SQLiteTableCommitErrors {

Error schemaNotCompatible(const std::string& component, const std::string& operation,
                          const std::filesystem::path& path) {
    return Error::make(component, domain, Code::schemaNotCompatible,
                       "The SQL schema of " + path.native() + " is not compatible with commit [" + operation + "].");
}

} // namespace Korvid::SQLiteTableCommitErrors
