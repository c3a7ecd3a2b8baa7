// The refusals of the JSON and BSON forms of KTL definitions, each naming the place in the document.
#include "Korvid_JsonKTLDefinitionsDecoderErrors.h"

namespace Korvid::JsonKTLDefinitionsDecoderErrors {

// Goes into every error built here, so a code only has meaning together with this text. The
// header's extern declaration gives the constant external linkage, which a namespace-scope const
// would otherwise lack.
const std::string domain = "JsonKTLDefinitionsDecoderErrors";

namespace {
// Supplies the space, the brackets and the closing full stop, so raisers must not end their own
// text with one. Context concepts[0].name becomes " [concepts[0].name].".
std::string whereInJsonKTLDefinitionsDecoderErrors(const std::string& context) { return " [" + context + "]."; }
} // namespace

// With kind "object" and context "$" the message reads "expected json object [$].".
Error expectedJson(const std::string& component, const std::string& context, const std::string& kind) {
    return Error::make(component, domain, Code::expectedJson, "expected json " + kind + whereInJsonKTLDefinitionsDecoderErrors(context));
}

Error expectedMember(const std::string& component, const std::string& context, const std::string& member) {
    return Error::make(component, domain, Code::expectedMember, "expected member " + member + whereInJsonKTLDefinitionsDecoderErrors(context));
}

Error expectedMemberOfType(const std::string& component, const std::string& context, const std::string& member,
                           const std::string& kind) {
    return Error::make(component, domain, Code::expectedMemberOfType,
                       "expected member " + member + " of type " + kind + whereInJsonKTLDefinitionsDecoderErrors(context));
}

// The value comes first in the message although typeName comes first in the parameters. Both are
// plain strings, so swapped arguments compile and give a misleading message.
Error unknownValue(const std::string& component, const std::string& context, const std::string& typeName,
                   const std::string& value) {
    return Error::make(component, domain, Code::unknownValue,
                       "unknown value " + value + " of type " + typeName + whereInJsonKTLDefinitionsDecoderErrors(context));
}

Error malformedDocument(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::malformedDocument, "malformed document: " + text + whereInJsonKTLDefinitionsDecoderErrors(context));
}

// The quotes keep an empty name visible, as ''.
Error invalidIdentifier(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::invalidIdentifier,
                       "invalid identifier '" + name + "'" + whereInJsonKTLDefinitionsDecoderErrors(context));
}

} // namespace Korvid::JsonKTLDefinitionsDecoderErrors
