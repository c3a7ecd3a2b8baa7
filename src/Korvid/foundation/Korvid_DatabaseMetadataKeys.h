#pragma once

#include <string>

// Keys of the metadata records of a database file.
namespace Korvid::DatabaseMetadataKeys {

extern const std::string codecName;
extern const std::string definitionsHexDigest;
extern const std::string definitions;
extern const std::string documentation;
extern const std::string uuid;
extern const std::string version;

} // namespace Korvid::DatabaseMetadataKeys
