#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::NumericParserErrors {

inline const std::string domain = "NumericParserErrors";

// Each message is the offending text, the raiser's phrase and " [function].".
Error notUnsignedInteger(const std::string& component, const std::string& function, const std::string& text);
Error notInteger(const std::string& component, const std::string& function, const std::string& text);
Error notReal(const std::string& component, const std::string& function, const std::string& text);
Error notInRange(const std::string& component, const std::string& function, const std::string& text,
                 const std::string& typeName);

} // namespace Korvid::NumericParserErrors
