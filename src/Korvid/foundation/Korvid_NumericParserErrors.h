#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::NumericParserErrors {

inline const std::string domain = "NumericParserErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    notUnsignedInteger = 0,
    notInteger = 1,
    notReal = 2,
    notInRange = 10,
};

// Each message is the offending text, the raiser's phrase and " [function].".
Error notUnsignedInteger(const std::string& component, const std::string& function, const std::string& text);
Error notInteger(const std::string& component, const std::string& function, const std::string& text);
Error notReal(const std::string& component, const std::string& function, const std::string& text);
Error notInRange(const std::string& component, const std::string& function, const std::string& text,
                 const std::string& typeName);

} // namespace Korvid::NumericParserErrors
