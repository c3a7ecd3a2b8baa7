#pragma once

#include "Korvid_Error.h"
#include "Korvid_PathComponentType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {
class Path;
class Type;
} // namespace Korvid

// Failures of building, cutting, reading and applying paths. Every message
// ends with " [" operation "]."; subpath texts are made by the caller.
namespace Korvid::PathErrors {

inline const std::string domain = "PathErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unexpectedRootPath = 0,
    unsupportedType = 1,
    // A component of another kind than the walk expects, named or not.
    unexpectedAtSubpath = 2,
    unexpectedComponentType = 2,
    outOfRange = 10,
    // A path that does not fit the operation: not regular, not of the kind
    // of component asked for, or an index that leads nowhere.
    notRegular = 20,
    notEntryKeyPath = 20,
    notElementPath = 20,
    invalidIndex = 20,
    isRegular = 21,
};

Error unexpectedRootPath(const std::string& component, const std::string& operation);
Error unsupportedType(const std::string& component, const std::string& operation, const std::shared_ptr<Type>& type);
Error unexpectedAtSubpath(const std::string& component, const std::string& operation, PathComponentType met,
                          PathComponentType expected, const std::string& subpath);
Error unexpectedComponentType(const std::string& component, const std::string& operation, uint8_t kind);
Error outOfRange(const std::string& component, const std::string& operation, const std::string& what,
                 uint64_t index, const std::string& subpath);
Error notRegular(const std::string& component, const std::string& operation, const Path& path);
Error isRegular(const std::string& component, const std::string& operation, const Path& path);
Error notEntryKeyPath(const std::string& component, const std::string& operation, const std::string& subpath);
Error notElementPath(const std::string& component, const std::string& operation, const std::string& subpath);
Error invalidIndex(const std::string& component, const std::string& operation, uint64_t index);

} // namespace Korvid::PathErrors
