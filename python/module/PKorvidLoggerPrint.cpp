/*
 * Formats each log message as one line and passes it to the print function found in the current
 * built-ins. The caller must hold the interpreter lock, as _log uses the Python API from its first
 * step.
 */
#include "PKorvidLoggerPrint.h"

#include <Python.h>

PKorvidLoggerPrint::PKorvidLoggerPrint(uint8_t level) : Korvid::Logger(level) {}

PKorvidLoggerPrint::~PKorvidLoggerPrint() = default;

std::shared_ptr<PKorvidLoggerPrint> PKorvidLoggerPrint::make(uint8_t level) {
    return std::make_shared<PKorvidLoggerPrint>(level);
}

void PKorvidLoggerPrint::_log(uint8_t level, const std::string& message) {
    // Calling print with an error already pending could replace or lose that error.
    if (PyErr_Occurred() != nullptr)
        return;
    // to_string widens the uint8_t to int, so level 10 is written as "10:" and not as a control
    // character.
    const std::string line = std::to_string(level) + ":" + message;
    // The built-ins of the running frame, or the interpreter's.
    PyObject* builtins = PyEval_GetBuiltins();
    PyObject* print = builtins != nullptr && PyDict_Check(builtins) ? PyDict_GetItemString(builtins, "print") : nullptr;
    if (print == nullptr)
        return;
    // The dictionary lookup gives a borrowed reference; print runs Python code that could rebind
    // the name and free the function during the call.
    Py_INCREF(print);
    const auto size = static_cast<Py_ssize_t>(line.size());
    PyObject* text = PyUnicode_DecodeUTF8(line.data(), size, "strict");
    if (text == nullptr) {
        // A message that is not UTF-8 is still shown, its bad bytes replaced.
        PyErr_Clear();
        text = PyUnicode_DecodeUTF8(line.data(), size, "replace");
    }
    if (text != nullptr) {
        PyObject* result = PyObject_CallOneArg(print, text);
        Py_XDECREF(result);
        Py_DECREF(text);
    }
    Py_DECREF(print);
}
