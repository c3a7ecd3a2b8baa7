#pragma once

#include "Korvid_Logging.h"

#include <cstdint>
#include <string>

namespace Korvid {

// A Logging that drops every message below its own level and hands the
// others to _log.
class Logger : public Logging {
public:
    explicit Logger(uint8_t level);
    ~Logger() override;

    void log(uint8_t level, const std::string& message) override;

    // "MSG", "DBG", "INF", "WNG", "ERR" or "CRI" by range of the level.
    static std::string levelName(uint8_t level);

protected:
    // Writes one message that passed the level filter.
    virtual void _log(uint8_t level, const std::string& message) = 0;

private:
    uint8_t _level;
};

} // namespace Korvid
