// The raisers of failures in building, cutting, reading and applying paths.
#include "Korvid_PathErrors.h"

#include "Korvid_Path.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"

namespace Korvid::PathErrors {

namespace {
// Adds the closing full stop too, so the raisers leave their text open: with operation "set" the
// root message reads "unexpected root Path [set]."
std::string suffix(const std::string& operation) { return " [" + operation + "]."; }
std::string kindName(PathComponentType kind) { return StringHelper::pathComponentTypeName(static_cast<int32_t>(kind)); }
} // namespace

// The raisers hand back the Error and do not throw it: the caller must write `throw`, or the
// failure is built and dropped.
Error unexpectedRootPath(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::unexpectedRootPath, "unexpected root Path" + suffix(operation));
}

// The type is dereferenced for its text without a null test, so the caller must hold a real type.
Error unsupportedType(const std::string& component, const std::string& operation, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::unsupportedType,
                       "unsupported type " + type->representation() + suffix(operation));
}

// The kind met comes before the kind expected, while the message names them the other way round.
// Both have the same C++ type, so swapped arguments would still compile and give a misleading
// text.
Error unexpectedAtSubpath(const std::string& component, const std::string& operation, PathComponentType met,
                          PathComponentType expected, const std::string& subpath) {
    return Error::make(component, domain, Code::unexpectedAtSubpath,
                       "expected " + kindName(expected) + ", got " + kindName(met) + " at subpath " + subpath +
                           suffix(operation));
}

// Takes the raw byte and not the enum, because the byte may match no enumerator and so have no
// name. The number is printed instead: kind 200 in "read" gives "unexpected path component type
// 200 [read]."
Error unexpectedComponentType(const std::string& component, const std::string& operation, uint8_t kind) {
    return Error::make(component, domain, Code::unexpectedComponentType,
                       "unexpected path component type " + std::to_string(unsigned(kind)) + suffix(operation));
}

Error outOfRange(const std::string& component, const std::string& operation, const std::string& what,
                 uint64_t index, const std::string& subpath) {
    return Error::make(component, domain, Code::outOfRange,
                       what + std::to_string(index) + " is out of range at subpath " + subpath + suffix(operation));
}

// Renders the whole path itself, unlike the raisers that take a finished subpath text. Its code
// value, 20, is shared with three other raisers, so a handler that goes by the number cannot tell
// them apart.
Error notRegular(const std::string& component, const std::string& operation, const Path& path) {
    return Error::make(component, domain, Code::notRegular,
                       "the path " + path.representation() + " is not regular" + suffix(operation));
}

// The opposite complaint to notRegular, with a value of its own, 21: patch, elementInfo and
// entryKeyInfo raise it when they are given a regular path.
Error isRegular(const std::string& component, const std::string& operation, const Path& path) {
    return Error::make(component, domain, Code::isRegular,
                       "the path " + path.representation() + " is regular" + suffix(operation));
}

Error notEntryKeyPath(const std::string& component, const std::string& operation, const std::string& subpath) {
    return Error::make(component, domain, Code::notEntryKeyPath,
                       "the subpath " + subpath + " is not an path for a key of an entry" + suffix(operation));
}

Error notElementPath(const std::string& component, const std::string& operation, const std::string& subpath) {
    return Error::make(component, domain, Code::notElementPath,
                       "the subpath " + subpath + " is not a path for an element of a set" + suffix(operation));
}

Error invalidIndex(const std::string& component, const std::string& operation, uint64_t index) {
    return Error::make(component, domain, Code::invalidIndex,
                       "invalid index " + std::to_string(index) + suffix(operation));
}

} // namespace Korvid::PathErrors
