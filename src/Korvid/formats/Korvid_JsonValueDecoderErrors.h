/*
 * Builds the errors for documents that cannot be decoded, pairing one shared domain with a code
 * per kind of refusal. The functions return the error and leave throwing to the caller. Each takes
 * the component first and the place in the document second, then the details its message quotes.
 */
#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::JsonValueDecoderErrors {
// Being inline, this is one string shared by the whole program, however many sources include the
// header.
inline const std::string domain = "JsonValueDecoderErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    expectedJson = 0,
    expectedMember = 1,
    expectedMemberOfType = 2,
    // The values are written out because they have gaps: counted on from the line above, this one
    // would be 3.
    malformedEnumCase = 10,
    malformedDocument = 11,
    notADescendant = 20,
    notAMemberOfClub = 21,
    notAMember = 22,
};

Error expectedJson(const std::string& component, const std::string& context, const std::string& expected);
Error expectedMember(const std::string& component, const std::string& context, const std::string& key);
Error expectedMemberOfType(const std::string& component, const std::string& context, const std::string& key,
                           const std::string& kind);
Error malformedEnumCase(const std::string& component, const std::string& pathText, const std::string& text);
Error malformedDocument(const std::string& component, const std::string& context, const std::string& reason);
Error notADescendant(const std::string& component, const std::string& pathText, const std::string& conceptText,
                     const std::string& keyConcept);
Error notAMemberOfClub(const std::string& component, const std::string& pathText, const std::string& conceptText,
                       const std::string& club);
Error notAMember(const std::string& component, const std::string& context, const std::string& type,
                 const std::string& variant);
} // namespace Korvid::JsonValueDecoderErrors
