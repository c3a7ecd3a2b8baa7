/*
 * Turns a type code into its display name by using the code as an index into a fixed table.
 */
#include "Korvid_StringHelper.h"

#include <array>

namespace Korvid {

std::string StringHelper::typeCodeName(uint8_t typeCode) {
    // Order matters: code 2 must find "uint8". A size larger than the list would leave null
    // entries.
    static const std::array<const char*, 33> names = {
        "void",   "bool",   "uint8",   "uint16",  "uint32", "uint64",  "int8",   "int16",     "int32",
        "int64",  "float",  "double",  "blob_id", "commit_id", "uuid", "string", "blob",      "vec",
        "mat",    "tuple",  "optional", "vector", "set",    "map",     "xarray", "any",       "variant",
        "enum",   "struct", "key",     "concept", "club",   "any_concept"};
    return typeCode < names.size() ? names[typeCode] : "???";
}

} // namespace Korvid
