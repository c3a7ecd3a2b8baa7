/*
 * Binds Korvid::LoggerReport to Python, adding to the shared logging row a method that reads back
 * the lines the logger has kept.
 */
#include "P_KorvidLoggers.h"

#include "P_KorvidWrap.h"

#include "Korvid_LoggerReport.h"

P_KORVID_SHARED_FAMILY(LoggerReport, Korvid::LoggerReport)

namespace {
namespace KORVID_UNITY_ID {

// The lines are converted afresh at each call, so changing the returned list does not alter what
// the logger holds.
PyObject* messages(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid::stringListToPython(P_KorvidHolder<Korvid::LoggerReport>(self)->messages()); });
}

PyMethodDef methods[] = {
    P_KORVID_LOGGING_ROW(Korvid::LoggerReport),
    {"messages", messages, METH_NOARGS,
     "messages($self)\n--\n\nReturn a new list of the lines kept so far, in the order they were logged."},
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_LOGGER_SLOTS(LoggerReport, "Keeps each message at or above level as a line: the level name, a colon\n"
                                    "and the message.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(LoggerReport, KORVID_UNITY_ID::spec, nullptr)
