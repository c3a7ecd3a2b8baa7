/*
 * Collects accepted messages in memory, with one mutex guarding both the append and the copy
 * handed to readers.
 */
#include "Korvid_LoggerReport.h"

namespace Korvid {

LoggerReport::LoggerReport(uint8_t level) : Logger(level) {}

std::shared_ptr<LoggerReport> LoggerReport::make(uint8_t level) { return std::make_shared<LoggerReport>(level); }

std::vector<std::string> LoggerReport::messages() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages;
}

void LoggerReport::_log(uint8_t level, const std::string& message) {
    // Composed before locking, so the lock covers just the append.
    std::string line = levelName(level) + ":" + message;
    std::lock_guard<std::mutex> lock(_mutex);
    _messages.push_back(std::move(line));
}

} // namespace Korvid
