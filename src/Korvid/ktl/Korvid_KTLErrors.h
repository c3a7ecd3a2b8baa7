#pragma once

#include "Korvid_Error.h"

#include <filesystem>
#include <string>

// Failures of the KTL model itself: its stream layout, its keyword lookup and
// the helpers around sources. Each raiser builds the error; the caller throws.
namespace Korvid::KTLErrors {

inline const std::string domain = "KTLErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unhandledType = 0,
    unknownValueForType = 1,
    notATypeReference = 2,
    unknownPrimitiveType = 3,
    nestedTooDeep = 4,
    missingRuntimeId = 10,
    unhandledLiteral = 20,
    noSuchPath = 30,
};

Error unhandledType(const std::string& component, const std::string& context, const std::string& type);
Error unknownValueForType(const std::string& component, const std::string& context, const std::string& type);
Error notATypeReference(const std::string& component, const std::string& context);
Error unknownPrimitiveType(const std::string& component, const std::string& context, const std::string& name);
// Outside input nesting type expressions or literals deeper than `maximum` levels.
Error nestedTooDeep(const std::string& component, const std::string& context, const std::string& what,
                    uint64_t maximum);
Error missingRuntimeId(const std::string& component, const std::string& context, const std::string& kind,
                       const std::string& name);
Error unhandledLiteral(const std::string& component, const std::string& context, const std::string& literal);
Error noSuchPath(const std::string& component, const std::string& context, const std::filesystem::path& path);

} // namespace Korvid::KTLErrors
