// The refusals of the XML form of KTL definitions.
#include "Korvid_XmlKTLDefinitionsDecoderErrors.h"

namespace Korvid::XmlKTLDefinitionsDecoderErrors {

const std::string component = "Korvid.XmlKTLDefinitionsDecoder";
const std::string domain = "XmlKTLDefinitionsDecoderErrors";

namespace {
std::string whereInXmlKTLDefinitionsDecoderErrors(const std::string& context) { return " [" + context + "]."; }
} // namespace

Error expected(const std::string& context, const std::string& what) {
    return Error::make(component, domain, Code::expected, "expected " + what + whereInXmlKTLDefinitionsDecoderErrors(context));
}

Error unknown(const std::string& context, const std::string& kind, const std::string& name) {
    return Error::make(component, domain, Code::unknown, "unknown " + kind + " " + name + whereInXmlKTLDefinitionsDecoderErrors(context));
}

Error malformedDocument(const std::string& context, const std::string& detail) {
    return Error::make(component, domain, Code::malformedDocument, "malformed document: " + detail + whereInXmlKTLDefinitionsDecoderErrors(context));
}

Error invalidIdentifier(const std::string& context, const std::string& identifier) {
    return Error::make(component, domain, Code::invalidIdentifier,
                       "invalid identifier '" + identifier + "'" + whereInXmlKTLDefinitionsDecoderErrors(context));
}

} // namespace Korvid::XmlKTLDefinitionsDecoderErrors
