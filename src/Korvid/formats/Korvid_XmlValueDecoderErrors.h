/*
 * Declares the functions that build the errors of XML decoding. Each returns an Error made of the
 * caller's component, the shared domain, one fixed code and a message that names the place in the
 * document. Nothing here throws the error built: that is left to the caller.
 */
#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::XmlValueDecoderErrors {

// Being inline, it is one object shared by the files that include this header.
inline const std::string domain = "XmlValueDecoderErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    // The numbers run in groups with gaps: 0 to 2 for something expected, 10 and 11 for malformed
    // input, 20 to 22 for a wrong concept or type. A new code can take a free number without
    // moving the others.
    expected = 0,
    expectedElement = 1,
    expectedElementOfType = 2,
    malformedEnumCase = 10,
    malformedDocument = 11,
    notADescendant = 20,
    notAMemberOfClub = 21,
    notAMember = 22,
};

Error expected(const std::string& component, const std::string& context, const std::string& what);
Error expectedElement(const std::string& component, const std::string& context, const std::string& name);
Error expectedElementOfType(const std::string& component, const std::string& context, const std::string& name,
                            const std::string& type);
Error malformedEnumCase(const std::string& component, const std::string& pathText, const std::string& text);
Error malformedDocument(const std::string& component, const std::string& context, const std::string& reason);
Error notADescendant(const std::string& component, const std::string& pathText, const std::string& conceptText,
                     const std::string& keyConcept);
Error notAMemberOfClub(const std::string& component, const std::string& pathText, const std::string& conceptText,
                       const std::string& club);
Error notAMember(const std::string& component, const std::string& context, const std::string& type,
                 const std::string& variant);

} // namespace Korvid::XmlValueDecoderErrors
