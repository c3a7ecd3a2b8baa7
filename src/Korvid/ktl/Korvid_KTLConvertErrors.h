#pragma once

#include "Korvid_Error.h"
#include "Korvid_KTLLiteralDomain.h"

#include <cstdint>
#include <string>

namespace Korvid {
class TypeName;
}

// What the conversions between the KTL model and the other forms of
// definitions cannot convert. Each raiser builds the error; the caller throws.
namespace Korvid::KTLConvertErrors {

inline const std::string domain = "KTLConvertErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unsupportedType = 0,
    unsupportedAttachmentKeyType = 1,
    expectedLiteralDomain = 10,
    notALiteralValue = 11,
    // A literal list and a type name both fail as a term that cannot be
    // read as what the definition needs.
    notALiteralList = 12,
    typeNameNotResolved = 12,
    expectedLiteralListLength = 13,
};

Error unsupportedType(const std::string& component, const std::string& context, const std::string& text);
Error unsupportedAttachmentKeyType(const std::string& component, const std::string& context, const std::string& text);
// Takes the actual domain first, names the expected one first.
Error expectedLiteralDomain(const std::string& component, const std::string& context, KTLLiteralDomain actual,
                            KTLLiteralDomain expected);
Error notALiteralValue(const std::string& component, const std::string& context, const std::string& text);
Error notALiteralList(const std::string& component, const std::string& context, const std::string& text);
Error expectedLiteralListLength(const std::string& component, const std::string& context, const std::string& text,
                                uint64_t actual, uint64_t expected);
Error typeNameNotResolved(const std::string& component, const std::string& context, const TypeName& typeName);

} // namespace Korvid::KTLConvertErrors
