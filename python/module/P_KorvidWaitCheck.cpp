// The runtime's wait check, answered by the interpreter's signal handlers.
#include "P_KorvidWaitCheck.h"

#include "P_Korvid.h"

#include "Korvid_WaitCheck.h"

namespace {
namespace KORVID_UNITY_ID {

// Runs the handlers of the signals that came: with the interpreter lock
// when the waiting call keeps it, else taking it for the moment (a call that
// waits without it touches no Python object meanwhile). True when a handler
// raised; its exception stays pending for the binding to return.
bool signalsRaised() {
    if (!Py_IsInitialized())
        return false;
    if (PyGILState_Check())
        return PyErr_CheckSignals() != 0;
    const P_KorvidRelocked relocked;
    return PyErr_CheckSignals() != 0;
}

int installHere(void*) {
    Korvid::WaitCheck::install(&signalsRaised);
    return 0;
}

// Whether the calling thread is threading.main_thread(); false when that
// cannot be told.
bool onMainThread() {
    PyObject* threading = PyImport_ImportModule("threading");
    PyObject* main = threading != nullptr ? PyObject_CallMethod(threading, "main_thread", nullptr) : nullptr;
    PyObject* ident = main != nullptr ? PyObject_GetAttrString(main, "ident") : nullptr;
    const bool here = ident != nullptr && PyLong_AsUnsignedLong(ident) == PyThread_get_thread_ident();
    Py_XDECREF(ident);
    Py_XDECREF(main);
    Py_XDECREF(threading);
    PyErr_Clear();
    return here;
}

} // namespace KORVID_UNITY_ID
} // namespace

const std::string P_KorvidConversionComponent = "Korvid.Python";

void P_KorvidInstallWaitCheck() {
    if (KORVID_UNITY_ID::onMainThread())
        KORVID_UNITY_ID::installHere(nullptr);
    else if (Py_AddPendingCall(&KORVID_UNITY_ID::installHere, nullptr) != 0)
        PyErr_Clear();
}
