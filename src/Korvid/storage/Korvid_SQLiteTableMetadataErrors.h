#pragma once

#include "Korvid_Error.h"

#include <string>

// The raiser of a metadata record that a database file lacks.
namespace Korvid::SQLiteTableMetadataErrors {

inline const std::string domain = "SQLiteTableMetadataErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    metadataMissing = 0,
};

Error metadataMissing(const std::string& component, const std::string& identifier);

} // namespace Korvid::SQLiteTableMetadataErrors
