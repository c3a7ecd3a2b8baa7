// The stream raisers: a stream that fails to open, is ended or ends early, and unknown or unexpected tokens.
#include "Korvid_StreamErrors.h"

namespace Korvid::StreamErrors {

// Like the other raisers, this only builds the Error and returns it; the caller has to throw it.
Error openFailed(const std::string& component, const std::string& path) {
    return Error::make(component, domain, Code::openFailed, "fail to open a stream for " + path + ".");
}

Error streamIsEnded(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::streamIsEnded, "Stream is ended [" + operation + "].");
}

// The operation is the name the reader passed down, so a short readUInt32 ends its message with
// [readUInt32].
Error prematureEnd(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::prematureEnd,
                       "Prematurely reached the end of the stream [" + operation + "].");
}

// The token appears as a decimal number: byte 0x1F gives "Unknown token 31".
Error unknownToken(const std::string& component, uint8_t token, const std::string& operation) {
    return Error::make(component, domain, Code::unknownToken,
                       "Unknown token " + std::to_string(static_cast<unsigned>(token)) + " [" + operation + "].");
}

// The found name comes first in the parameters but second in the message; both are strings, so
// swapped arguments would still compile.
Error unexpectedToken(const std::string& component, const std::string& foundName, const std::string& expectedName,
                      const std::string& operation) {
    return Error::make(component, domain, Code::unexpectedToken,
                       "Expected token " + expectedName + ", got " + foundName + " [" + operation + "].");
}

} // namespace Korvid::StreamErrors
