#pragma once

#include "Korvid_Error.h"

#include <string>

// Refusals of the XML form of KTL definitions, all under the component
// "Korvid.XmlKTLDefinitionsDecoder". Each raiser builds the error; the
// caller throws.
namespace Korvid::XmlKTLDefinitionsDecoderErrors {

extern const std::string component;
extern const std::string domain;

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    expected = 0,
    unknown = 1,
    malformedDocument = 2,
    invalidIdentifier = 3,
};

Error expected(const std::string& context, const std::string& what);
Error unknown(const std::string& context, const std::string& kind, const std::string& name);
Error malformedDocument(const std::string& context, const std::string& detail);
Error invalidIdentifier(const std::string& context, const std::string& identifier);

} // namespace Korvid::XmlKTLDefinitionsDecoderErrors
