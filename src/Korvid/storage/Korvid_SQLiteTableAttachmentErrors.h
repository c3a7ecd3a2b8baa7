#pragma once

#include "Korvid_Error.h"

#include <filesystem>
#include <string>

// The raiser of a file that lacks the tables of a document database.
namespace Korvid::SQLiteTableAttachmentErrors {

inline const std::string domain = "SQLiteTableAttachmentErrors";

Error schemaNotCompatible(const std::string& component, const std::string& operation,
                          const std::filesystem::path& path);

} // namespace Korvid::SQLiteTableAttachmentErrors
