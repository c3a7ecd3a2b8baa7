#include "Korvid_LoggerConsole.h"

#include <iostream>

namespace Korvid {

LoggerConsole::LoggerConsole(uint8_t level) : Logger(level) {}

std::shared_ptr<LoggerConsole> LoggerConsole::make(uint8_t level) { return std::make_shared<LoggerConsole>(level); }

void LoggerConsole::_log(uint8_t level, const std::string& message) {
    std::cout << levelName(level) << ":" << message << "\n";
}

} // namespace Korvid
