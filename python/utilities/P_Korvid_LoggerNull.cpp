#include "P_KorvidLoggers.h"

#include "Korvid_LoggerNull.h"

P_KORVID_SHARED_FAMILY(LoggerNull, Korvid::LoggerNull)

namespace {

PyMethodDef methods[] = {
    P_KORVID_LOGGING_ROW(Korvid::LoggerNull),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_LOGGER_SLOTS(LoggerNull, "Drops every message.")

} // namespace

P_KORVID_REGISTER(LoggerNull, spec, nullptr)
