#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::StreamErrors {

inline const std::string domain = "StreamErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    openFailed = 0,
    streamIsEnded = 1,
    prematureEnd = 2,
    unknownToken = 10,
    unexpectedToken = 11,
};

Error openFailed(const std::string& component, const std::string& path);
Error streamIsEnded(const std::string& component, const std::string& operation);
Error prematureEnd(const std::string& component, const std::string& operation);
Error unknownToken(const std::string& component, uint8_t token, const std::string& operation);
Error unexpectedToken(const std::string& component, const std::string& foundName, const std::string& expectedName,
                      const std::string& operation);

} // namespace Korvid::StreamErrors
