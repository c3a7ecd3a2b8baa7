/*
 * Binds Korvid::LoggerNull to Python in the same shape as the other loggers, with the shared
 * logging row alone.
 */
#include "P_KorvidLoggers.h"

#include "Korvid_LoggerNull.h"

P_KORVID_SHARED_FAMILY(LoggerNull, Korvid::LoggerNull)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef methods[] = {
    P_KORVID_LOGGING_ROW(Korvid::LoggerNull),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_LOGGER_SLOTS(LoggerNull, "Drops every message.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(LoggerNull, KORVID_UNITY_ID::spec, nullptr)
