#include "Korvid_XmlValueDecoderErrors.h"

namespace Korvid::XmlValueDecoderErrors {

namespace {
std::string suffix(const std::string& context) { return " [" + context + "]."; }
} // namespace

Error expected(const std::string& component, const std::string& context, const std::string& what) {
    return Error::make(component, domain, 0, "expected " + what + suffix(context));
}

Error expectedElement(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, 1, "expected element " + name + suffix(context));
}

Error expectedElementOfType(const std::string& component, const std::string& context, const std::string& name,
                            const std::string& type) {
    return Error::make(component, domain, 2, "expected element " + name + " of type " + type + suffix(context));
}

Error malformedEnumCase(const std::string& component, const std::string& pathText, const std::string& text) {
    return Error::make(component, domain, 10, "malformed enum case " + text + " while decoding " + pathText + ".");
}

Error malformedDocument(const std::string& component, const std::string& context, const std::string& reason) {
    return Error::make(component, domain, 11, "malformed document: " + reason + suffix(context));
}

Error notADescendant(const std::string& component, const std::string& pathText, const std::string& conceptText,
                     const std::string& keyConcept) {
    return Error::make(component, domain, 20,
                       "the concept " + conceptText + " is not a descendant of " + keyConcept + suffix(pathText));
}

Error notAMemberOfClub(const std::string& component, const std::string& pathText, const std::string& conceptText,
                       const std::string& club) {
    return Error::make(component, domain, 21,
                       "the concept " + conceptText + " is neither a member of club " + club +
                           " nor a descendant of a member" + suffix(pathText));
}

Error notAMember(const std::string& component, const std::string& context, const std::string& type,
                 const std::string& variant) {
    return Error::make(component, domain, 22, "the type " + type + " is not a member of " + variant + suffix(context));
}

} // namespace Korvid::XmlValueDecoderErrors
