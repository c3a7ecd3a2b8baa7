// The raisers of a text that does not parse as the number asked for, or lies outside its range.
#include "Korvid_NumericParserErrors.h"

namespace Korvid::NumericParserErrors {

// Returns the error and leaves the throwing to the caller. Text "abc" with function "parseUInt8"
// gives "abc is not in a unsigned integer [parseUInt8].".
Error notUnsignedInteger(const std::string& component, const std::string& function, const std::string& text) {
    return Error::make(component, domain, Code::notUnsignedInteger,
                       text + " is not in a unsigned integer [" + function + "].");
}

Error notInteger(const std::string& component, const std::string& function, const std::string& text) {
    return Error::make(component, domain, Code::notInteger, text + " is not in a integer [" + function + "].");
}

// The text is put in unquoted, so an empty one leaves a message that starts with " is not in a
// real".
Error notReal(const std::string& component, const std::string& function, const std::string& text) {
    return Error::make(component, domain, Code::notReal, text + " is not in a real [" + function + "].");
}

// For a number that is well formed but does not fit, hence the type in the message: "300", "uint8"
// and "parseUInt8" give "300 is not in the range of uint8 [parseUInt8].".
Error notInRange(const std::string& component, const std::string& function, const std::string& text,
                 const std::string& typeName) {
    return Error::make(component, domain, Code::notInRange,
                       text + " is not in the range of " + typeName + " [" + function + "].");
}

} // namespace Korvid::NumericParserErrors
