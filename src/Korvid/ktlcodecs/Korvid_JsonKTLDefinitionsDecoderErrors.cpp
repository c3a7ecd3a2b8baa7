// The refusals of the JSON and BSON forms of KTL definitions, each naming the place in the document.
#include "Korvid_JsonKTLDefinitionsDecoderErrors.h"

namespace Korvid::JsonKTLDefinitionsDecoderErrors {

const std::string domain = "JsonKTLDefinitionsDecoderErrors";

namespace {
std::string where(const std::string& context) { return " [" + context + "]."; }
} // namespace

Error expectedJson(const std::string& component, const std::string& context, const std::string& kind) {
    return Error::make(component, domain, Code::expectedJson, "expected json " + kind + where(context));
}

Error expectedMember(const std::string& component, const std::string& context, const std::string& member) {
    return Error::make(component, domain, Code::expectedMember, "expected member " + member + where(context));
}

Error expectedMemberOfType(const std::string& component, const std::string& context, const std::string& member,
                           const std::string& kind) {
    return Error::make(component, domain, Code::expectedMemberOfType,
                       "expected member " + member + " of type " + kind + where(context));
}

Error unknownValue(const std::string& component, const std::string& context, const std::string& typeName,
                   const std::string& value) {
    return Error::make(component, domain, Code::unknownValue,
                       "unknown value " + value + " of type " + typeName + where(context));
}

Error malformedDocument(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::malformedDocument, "malformed document: " + text + where(context));
}

Error invalidIdentifier(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::invalidIdentifier,
                       "invalid identifier '" + name + "'" + where(context));
}

} // namespace Korvid::JsonKTLDefinitionsDecoderErrors
