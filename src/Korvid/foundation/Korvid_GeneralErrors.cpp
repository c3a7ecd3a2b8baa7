// The general raisers (a plain message, a failed system function, a failed assertion), and errno texts.
#include "Korvid_GeneralErrors.h"

#include <cstring>

namespace Korvid::GeneralErrors {

Error error(const std::string& component, const std::string& message) {
    return Error::make(component, domain, Code::error, message);
}

Error functionFailed(const std::string& component, const std::string& context, const std::string& functionName,
                     const std::string& errorText) {
    return Error::make(component, domain, Code::functionFailed,
                       "the function " + functionName + " failed with error " + errorText + " [" + context + "].");
}

Error failedAssertion(const std::string& component, const std::string& expression, const std::string& sourceFile,
                      uint64_t line) {
    return Error::make(component, domain, Code::failedAssertion,
                       sourceFile + ":" + std::to_string(line) + ": failed assertion " + expression);
}

std::string errorText(int errorNumber) {
    char buffer[4096];
    buffer[0] = '\0';
    // GNU strerror_r may hand back a static text instead of filling the buffer.
    const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
    if (text == nullptr || *text == '\0')
        return "no error message";
    return std::string(text);
}

} // namespace Korvid::GeneralErrors
