#pragma once

#include "Korvid_Logger.h"

#include <memory>

namespace Korvid {

// Writes "NAME:message" and a newline to standard output, without flushing,
// each line whole in one write (lines of several threads never interleave).
class LoggerConsole : public Logger {
public:
    explicit LoggerConsole(uint8_t level);

    static std::shared_ptr<LoggerConsole> make(uint8_t level);

protected:
    void _log(uint8_t level, const std::string& message) override;
};

} // namespace Korvid
