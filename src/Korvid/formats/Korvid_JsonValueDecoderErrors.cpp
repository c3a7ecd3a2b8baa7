// The refusals of the JSON value decoder (JSON text or BSON), each naming the place in the document.
#include "Korvid_JsonValueDecoderErrors.h"

namespace Korvid::JsonValueDecoderErrors {

// The place is the second argument but the last part of the text, in brackets: "array" at
// "points[3].x" gives "expected json array [points[3].x]." The error is returned, not thrown, so
// raising it is left to the caller.
Error expectedJson(const std::string& component, const std::string& context, const std::string& expected) {
    return Error::make(component, domain, Code::expectedJson, "expected json " + expected + " [" + context + "].");
}

Error expectedMember(const std::string& component, const std::string& context, const std::string& key) {
    return Error::make(component, domain, Code::expectedMember, "expected member " + key + " [" + context + "].");
}

// The key comes before the kind. Both are plain strings, so swapped arguments still compile and
// only garble the message: key "size" and kind "string" at "$" give "expected member size of type
// string [$]."
Error expectedMemberOfType(const std::string& component, const std::string& context, const std::string& key,
                           const std::string& kind) {
    return Error::make(component, domain, Code::expectedMemberOfType,
                       "expected member " + key + " of type " + kind + " [" + context + "].");
}

Error malformedEnumCase(const std::string& component, const std::string& pathText, const std::string& text) {
    // Here the place closes the sentence without brackets: text "red" at "$" gives "malformed enum
    // case red while decoding $."
    return Error::make(component, domain, Code::malformedEnumCase,
                       "malformed enum case " + text + " while decoding " + pathText + ".");
}

Error malformedDocument(const std::string& component, const std::string& context, const std::string& reason) {
    // The reason lands in mid-sentence, before the bracket, so it reads right only without a full
    // stop of its own.
    return Error::make(component, domain, Code::malformedDocument,
                       "malformed document: " + reason + " [" + context + "].");
}

Error notADescendant(const std::string& component, const std::string& pathText, const std::string& conceptText,
                     const std::string& keyConcept) {
    return Error::make(component, domain, Code::notADescendant,
                       "the concept " + conceptText + " is not a descendant of " + keyConcept + " [" + pathText + "].");
}

Error notAMemberOfClub(const std::string& component, const std::string& pathText, const std::string& conceptText,
                       const std::string& club) {
    // The text names both conditions because either one would do: being a member, or descending
    // from one.
    return Error::make(component, domain, Code::notAMemberOfClub,
                       "the concept " + conceptText + " is neither a member of club " + club +
                           " nor a descendant of a member [" + pathText + "].");
}

Error notAMember(const std::string& component, const std::string& context, const std::string& type,
                 const std::string& variant) {
    return Error::make(component, domain, Code::notAMember,
                       "the type " + type + " is not a member of " + variant + " [" + context + "].");
}

} // namespace Korvid::JsonValueDecoderErrors
