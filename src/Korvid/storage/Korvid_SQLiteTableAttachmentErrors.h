#pragma once

#include "Korvid_Error.h"

#include <filesystem>
#include <string>

// The raiser of a file that lacks the tables of a document database.
namespace Korvid::SQLiteTableAttachmentErrors {

inline const std::string domain = "SQLiteTableAttachmentErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    schemaNotCompatible = 0,
};

Error schemaNotCompatible(const std::string& component, const std::string& operation,
                          const std::filesystem::path& path);

} // namespace Korvid::SQLiteTableAttachmentErrors
