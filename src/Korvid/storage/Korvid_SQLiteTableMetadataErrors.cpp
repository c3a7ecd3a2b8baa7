// The raiser of a metadata record that a database file lacks.
#include "Korvid_SQLiteTableMetadataErrors.h"

namespace Korvid::SQLiteTableMetadataErrors {

Error metadataMissing(const std::string& component, const std::string& identifier) {
    return Error::make(component, domain, Code::metadataMissing, "Metadata " + identifier + " is missing.");
}

} // namespace Korvid::SQLiteTableMetadataErrors
