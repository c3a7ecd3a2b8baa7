#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::GeneralErrors {

inline const std::string domain = "GeneralErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    error = 0,
    functionFailed = 1,
    failedAssertion = 2,
};

Error error(const std::string& component, const std::string& message);
Error functionFailed(const std::string& component, const std::string& context, const std::string& functionName,
                     const std::string& errorText);
Error failedAssertion(const std::string& component, const std::string& expression, const std::string& sourceFile,
                      uint64_t line);

// The C library's text for a system error number.
std::string errorText(int errorNumber);

} // namespace Korvid::GeneralErrors
