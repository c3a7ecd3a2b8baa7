/*
 * Filters messages by level before the subclass's _log sees them, and maps levels to short names.
 */
#include "Korvid_Logger.h"

namespace Korvid {

Logger::Logger(uint8_t level) : _level(level) {}

Logger::~Logger() = default;

void Logger::log(uint8_t level, const std::string& message) {
    // A message at the logger's own level passes.
    if (level >= _level)
        _log(level, message);
}

std::string Logger::levelName(uint8_t level) {
    // The first bound above the level wins: 25 gives "INF".
    if (level < 10)
        return "MSG";
    if (level < 20)
        return "DBG";
    if (level < 30)
        return "INF";
    if (level < 40)
        return "WNG";
    if (level < 50)
        return "ERR";
    return "CRI";
}

} // namespace Korvid
