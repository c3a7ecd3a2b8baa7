/*
 * Declares a logger for code that must be given one but should produce no output.
 */
#pragma once

#include "Korvid_Logger.h"

#include <memory>

namespace Korvid {

// Discards every message.
class LoggerNull : public Logger {
public:
    explicit LoggerNull(uint8_t level);

    static std::shared_ptr<LoggerNull> make(uint8_t level);

protected:
    void _log(uint8_t level, const std::string& message) override;
};

} // namespace Korvid
