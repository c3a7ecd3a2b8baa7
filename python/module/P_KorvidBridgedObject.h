#pragma once
// The Python object a bridge calls: an owned strong reference, taken when the
// bridge is made and dropped with it. A bridge is called, and its last share
// released, only on a thread that holds the interpreter lock.

#include <Python.h>

class P_KorvidBridgedObject {
public:
    explicit P_KorvidBridgedObject(PyObject* object) : _object(object) { Py_XINCREF(_object); }
    ~P_KorvidBridgedObject() { Py_XDECREF(_object); }
    P_KorvidBridgedObject(const P_KorvidBridgedObject&) = delete;
    P_KorvidBridgedObject& operator=(const P_KorvidBridgedObject&) = delete;

    PyObject* get() const { return _object; }

    // Calls the object's method with the arguments Py_BuildValue makes of
    // `format`; the result is dropped and a Python error the call raised is
    // cleared. Nothing is called while an earlier error is still pending:
    // that one belongs to the binding call that is running.
    template <class... Arguments>
    void callSilently(const char* name, const char* format, Arguments... arguments) const {
        if (_object == nullptr || PyErr_Occurred() != nullptr)
            return;
        PyObject* result = PyObject_CallMethod(_object, name, format, arguments...);
        Py_XDECREF(result);
        PyErr_Clear();
    }

    // Calls the object's method through a vectorcall, with the argument when
    // there is one; the result is dropped. A Python error the call raised, a
    // missing method included, is left pending for the binding call that is
    // running, and nothing is called while an earlier one is pending.
    void callLeavingError(const char* name, PyObject* argument = nullptr) const {
        if (_object == nullptr || PyErr_Occurred() != nullptr)
            return;
        PyObject* method = PyUnicode_FromString(name);
        if (method == nullptr)
            return;
        PyObject* arguments[] = {_object, argument};
        PyObject* result = PyObject_VectorcallMethod(method, arguments, argument == nullptr ? 1 : 2, nullptr);
        Py_DECREF(method);
        Py_XDECREF(result);
    }

private:
    PyObject* _object;
};
