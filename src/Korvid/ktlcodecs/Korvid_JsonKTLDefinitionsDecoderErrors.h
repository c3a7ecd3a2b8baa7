#pragma once

#include "Korvid_Error.h"

#include <string>

// Refusals of the JSON and BSON forms of KTL definitions. Each raiser takes
// the component and the context (a path text) and builds the error; the
// caller throws.
namespace Korvid::JsonKTLDefinitionsDecoderErrors {

extern const std::string domain;

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    expectedJson = 0,
    expectedMember = 1,
    expectedMemberOfType = 2,
    unknownValue = 10,
    malformedDocument = 11,
    invalidIdentifier = 12,
};

Error expectedJson(const std::string& component, const std::string& context, const std::string& kind);
Error expectedMember(const std::string& component, const std::string& context, const std::string& member);
Error expectedMemberOfType(const std::string& component, const std::string& context, const std::string& member,
                           const std::string& kind);
Error unknownValue(const std::string& component, const std::string& context, const std::string& typeName,
                   const std::string& value);
Error malformedDocument(const std::string& component, const std::string& context, const std::string& text);
Error invalidIdentifier(const std::string& component, const std::string& context, const std::string& name);

} // namespace Korvid::JsonKTLDefinitionsDecoderErrors
