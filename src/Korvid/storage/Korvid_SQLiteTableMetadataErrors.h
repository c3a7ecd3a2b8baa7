#pragma once

#include "Korvid_Error.h"

#include <string>

// The raiser of a metadata record that a database file lacks.
namespace Korvid::SQLiteTableMetadataErrors {

inline const std::string domain = "SQLiteTableMetadataErrors";

Error metadataMissing(const std::string& component, const std::string& identifier);

} // namespace Korvid::SQLiteTableMetadataErrors
