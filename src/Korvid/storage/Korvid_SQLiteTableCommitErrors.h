#pragma once

#include "Korvid_Error.h"

#include <filesystem>
#include <string>

// The raiser of a file that lacks the tables of a commit database.
namespace Korvid::SQLiteTableCommitErrors {

inline const std::string domain = "SQLiteTableCommitErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    schemaNotCompatible = 0,
};

Error schemaNotCompatible(const std::string& component, const std::string& operation,
                          const std::filesystem::path& path);

} // namespace Korvid::SQLiteTableCommitErrors
