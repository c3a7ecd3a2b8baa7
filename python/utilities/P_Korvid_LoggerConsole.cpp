/*
 * Binds Korvid::LoggerConsole to Python with a method table that holds just the shared logging
 * row; the slots macro also supplies the spec that registration uses.
 */
#include "P_KorvidLoggers.h"

#include "Korvid_LoggerConsole.h"

P_KORVID_SHARED_FAMILY(LoggerConsole, Korvid::LoggerConsole)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef methods[] = {
    P_KORVID_LOGGING_ROW(Korvid::LoggerConsole),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_LOGGER_SLOTS(LoggerConsole, "Writes each message at or above level to standard output, as the level\n"
                                     "name, a colon and the message.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(LoggerConsole, KORVID_UNITY_ID::spec, nullptr)
