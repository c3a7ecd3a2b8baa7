/*
 * A logger whose write step does nothing, so messages that pass the filter vanish too.
 */
#include "Korvid_LoggerNull.h"

namespace Korvid {

LoggerNull::LoggerNull(uint8_t level) : Logger(level) {}

std::shared_ptr<LoggerNull> LoggerNull::make(uint8_t level) { return std::make_shared<LoggerNull>(level); }

void LoggerNull::_log(uint8_t, const std::string&) {}

} // namespace Korvid
