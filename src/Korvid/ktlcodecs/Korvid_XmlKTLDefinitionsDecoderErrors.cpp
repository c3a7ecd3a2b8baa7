#include "Korvid_XmlKTLDefinitionsDecoderErrors.h"

namespace Korvid::XmlKTLDefinitionsDecoderErrors {

const std::string component = "Korvid.XmlKTLDefinitionsDecoder";
const std::string domain = "XmlKTLDefinitionsDecoderErrors";

namespace {
std::string where(const std::string& context) { return " [" + context + "]."; }
} // namespace

Error expected(const std::string& context, const std::string& what) {
    return Error::make(component, domain, 0, "expected " + what + where(context));
}

Error unknown(const std::string& context, const std::string& kind, const std::string& name) {
    return Error::make(component, domain, 1, "unknown " + kind + " " + name + where(context));
}

Error malformedDocument(const std::string& context, const std::string& detail) {
    return Error::make(component, domain, 2, "malformed document: " + detail + where(context));
}

Error invalidIdentifier(const std::string& context, const std::string& identifier) {
    return Error::make(component, domain, 3, "invalid identifier '" + identifier + "'" + where(context));
}

} // namespace Korvid::XmlKTLDefinitionsDecoderErrors
