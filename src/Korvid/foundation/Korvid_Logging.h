#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// Where long-running parts of the system report what they do. A level is an
// unsigned byte: debug 10, info 20, warning 30, error 40, critical 50.
class Logging {
public:
    virtual ~Logging();

    virtual void log(uint8_t level, const std::string& message) = 0;

    // Not virtual: every implementation is reached through log.
    void debug(const std::string& message) { log(10, message); }
    void info(const std::string& message) { log(20, message); }
    void warning(const std::string& message) { log(30, message); }
    void error(const std::string& message) { log(40, message); }
    void critical(const std::string& message) { log(50, message); }
};

} // namespace Korvid
