// The refusals of the XML value decoder, each naming the place in the document.
#include "Korvid_XmlValueDecoderErrors.h"

namespace Korvid::XmlValueDecoderErrors {

namespace {
// Closes the messages with the place in brackets and the full stop, so callers add neither:
// context "points[3].x" gives " [points[3].x].". Only malformedEnumCase does without it.
std::string suffix(const std::string& context) { return " [" + context + "]."; }
} // namespace

// `what` is a bare phrase that continues the word "expected": with "a number" and context "$" the
// message reads "expected a number [$]."
Error expected(const std::string& component, const std::string& context, const std::string& what) {
    return Error::make(component, domain, Code::expected, "expected " + what + suffix(context));
}

// `name` follows the fixed words unquoted, so pass the plain element name without angle brackets.
Error expectedElement(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::expectedElement, "expected element " + name + suffix(context));
}

Error expectedElementOfType(const std::string& component, const std::string& context, const std::string& name,
                            const std::string& type) {
    return Error::make(component, domain, Code::expectedElementOfType,
                       "expected element " + name + " of type " + type + suffix(context));
}

// The path stands inside the sentence here, not in brackets at the end: text "Foo" at "color"
// gives "malformed enum case Foo while decoding color."
Error malformedEnumCase(const std::string& component, const std::string& pathText, const std::string& text) {
    return Error::make(component, domain, Code::malformedEnumCase,
                       "malformed enum case " + text + " while decoding " + pathText + ".");
}

Error malformedDocument(const std::string& component, const std::string& context, const std::string& reason) {
    return Error::make(component, domain, Code::malformedDocument, "malformed document: " + reason + suffix(context));
}

// All arguments are strings, so the compiler does not notice a swapped pair: the place comes
// second, then the concept found, then the one the key asks for.
Error notADescendant(const std::string& component, const std::string& pathText, const std::string& conceptText,
                     const std::string& keyConcept) {
    return Error::make(component, domain, Code::notADescendant,
                       "the concept " + conceptText + " is not a descendant of " + keyConcept + suffix(pathText));
}

// The wording states both ways a concept can qualify, as a member of the club or as a descendant
// of a member; this error means that both failed.
Error notAMemberOfClub(const std::string& component, const std::string& pathText, const std::string& conceptText,
                       const std::string& club) {
    return Error::make(component, domain, Code::notAMemberOfClub,
                       "the concept " + conceptText + " is neither a member of club " + club +
                           " nor a descendant of a member" + suffix(pathText));
}

// The rejected type comes before the variant, in the order the message names them.
Error notAMember(const std::string& component, const std::string& context, const std::string& type,
                 const std::string& variant) {
    return Error::make(component, domain, Code::notAMember,
                       "the type " + type + " is not a member of " + variant + suffix(context));
}

} // namespace Korvid::XmlValueDecoderErrors
