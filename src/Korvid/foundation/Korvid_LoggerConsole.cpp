#include "Korvid_LoggerConsole.h"

#include <iostream>
#include <mutex>

namespace Korvid {

namespace {
// Every console logger of the process writes to the one standard output:
// one lock for all of them keeps each line whole beside the others, whatever
// buffer the stream writes to.
std::mutex& consoleLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
} // namespace

LoggerConsole::LoggerConsole(uint8_t level) : Logger(level) {}

std::shared_ptr<LoggerConsole> LoggerConsole::make(uint8_t level) { return std::make_shared<LoggerConsole>(level); }

void LoggerConsole::_log(uint8_t level, const std::string& message) {
    // The line whole, in one write: lines logged from several threads at
    // once never break each other.
    std::string line = levelName(level);
    line.reserve(line.size() + message.size() + 2);
    line += ':';
    line += message;
    line += '\n';
    const std::lock_guard<std::mutex> lock(consoleLock());
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
}

} // namespace Korvid
