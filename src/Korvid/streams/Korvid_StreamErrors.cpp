#include "Korvid_StreamErrors.h"

namespace Korvid::StreamErrors {

Error openFailed(const std::string& component, const std::string& path) {
    return Error::make(component, domain, 0, "fail to open a stream for " + path + ".");
}

Error streamIsEnded(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, 1, "Stream is ended [" + operation + "].");
}

Error prematureEnd(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, 2, "Prematurely reached the end of the stream [" + operation + "].");
}

Error unknownToken(const std::string& component, uint8_t token, const std::string& operation) {
    return Error::make(component, domain, 10,
                       "Unknown token " + std::to_string(static_cast<unsigned>(token)) + " [" + operation + "].");
}

Error unexpectedToken(const std::string& component, const std::string& foundName, const std::string& expectedName,
                      const std::string& operation) {
    return Error::make(component, domain, 11,
                       "Expected token " + expectedName + ", got " + foundName + " [" + operation + "].");
}

} // namespace Korvid::StreamErrors
