/*
 * Defines the metadata key strings once for the whole program; initialisers of globals elsewhere
 * must not depend on them.
 */
#include "Korvid_DatabaseMetadataKeys.h"

namespace Korvid::DatabaseMetadataKeys {

const std::string codecName = "CodecName";
const std::string definitionsHexDigest = "DefinitionsHexDigest";
const std::string definitions = "Definitions";
const std::string documentation = "Documentation";
const std::string uuid = "UUID";
const std::string version = "Version";

} // namespace Korvid::DatabaseMetadataKeys
