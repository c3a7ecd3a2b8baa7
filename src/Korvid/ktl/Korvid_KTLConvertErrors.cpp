// The raisers of what the conversions between the KTL model and other forms of definitions cannot convert.
#include "Korvid_KTLConvertErrors.h"

#include "Korvid_StringHelper.h"
#include "Korvid_TypeName.h"

namespace Korvid::KTLConvertErrors {

namespace {

// Ends each message: the context convertValue gives " [convertValue]." with the leading space and
// the full stop included, so callers add neither.
std::string whereInKTLConvertErrors(const std::string& context) { return " [" + context + "]."; }

// The helper takes the domain as a number, hence the cast.
std::string domainName(KTLLiteralDomain d) { return StringHelper::ktlLiteralDomainName(static_cast<int32_t>(d)); }

} // namespace

// Builds the error and returns it; the caller throws it. Here, as in the functions below, the
// component says who raised it and the context names the operation, while the code lets a handler
// tell the cases apart without reading the text.
Error unsupportedType(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::unsupportedType, "unsupported type " + text + whereInKTLConvertErrors(context));
}

Error unsupportedAttachmentKeyType(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::unsupportedAttachmentKeyType,
                       "unsupported attachment key type " + text + whereInKTLConvertErrors(context));
}

// The actual domain comes before the expected one, though the message names the expected one
// first. Both have the same type, so swapped arguments would compile and give a misleading
// message.
Error expectedLiteralDomain(const std::string& component, const std::string& context, KTLLiteralDomain actual,
                            KTLLiteralDomain expected) {
    return Error::make(component, domain, Code::expectedLiteralDomain,
                       "expected literal domain " + domainName(expected) + ",  got " + domainName(actual) +
                           whereInKTLConvertErrors(context));
}

// For a place that needs a single value; notALiteralList covers the reverse case.
Error notALiteralValue(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::notALiteralValue,
                       "the literal " + text + " is not a literal value" + whereInKTLConvertErrors(context));
}

Error notALiteralList(const std::string& component, const std::string& context, const std::string& text) {
    return Error::make(component, domain, Code::notALiteralList,
                       "the literal " + text + " is not a literal list" + whereInKTLConvertErrors(context));
}

// Here too the actual length precedes the expected one. With actual 2 and expected 3 the message
// starts "expected a literal list of length 3, got 2", followed by the text of the literal.
Error expectedLiteralListLength(const std::string& component, const std::string& context, const std::string& text,
                                uint64_t actual, uint64_t expected) {
    return Error::make(component, domain, Code::expectedLiteralListLength,
                       "expected a literal list of length " + std::to_string(expected) + ", got " +
                           std::to_string(actual) + " " + text + whereInKTLConvertErrors(context));
}

// Takes the TypeName itself and spells it with representation(), so the message shows the name in
// full.
Error typeNameNotResolved(const std::string& component, const std::string& context, const TypeName& typeName) {
    return Error::make(component, domain, Code::typeNameNotResolved,
                       "the typeName " + typeName.representation() + " is not resolved" + whereInKTLConvertErrors(context));
}

} // namespace Korvid::KTLConvertErrors
