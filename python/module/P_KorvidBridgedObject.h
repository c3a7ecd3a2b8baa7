#pragma once
// The Python object a bridge calls: an owned strong reference, taken when the
// bridge is made and dropped with it. A bridge is called, and its last share
// released, only on a thread that holds the interpreter lock.

#include <Python.h>

// A method's name as one string object, interned at its first use (the
// interpreter lock held) and kept for the process: every lookup by the same
// object is answered by the interpreter's type cache, and none evicts an
// entry of it.
class P_KorvidMethodName {
public:
    explicit constexpr P_KorvidMethodName(const char* text) : _text(text) {}
    P_KorvidMethodName(const P_KorvidMethodName&) = delete;
    P_KorvidMethodName& operator=(const P_KorvidMethodName&) = delete;

    // Null, with the Python error pending, when the string cannot be made.
    PyObject* get() {
        if (_name == nullptr)
            _name = PyUnicode_InternFromString(_text);
        return _name;
    }

private:
    const char* _text;
    PyObject* _name = nullptr;
};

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
    // that one belongs to the binding call that is running. A Ctrl-C that
    // came during the call is posted again rather than cleared, so that the
    // operation's next check for a signal still stops it.
    template <class... Arguments>
    void callSilently(P_KorvidMethodName& name, const char* format, Arguments... arguments) const {
        if (_object == nullptr || PyErr_Occurred() != nullptr)
            return;
        if (PyObject* method = name.get()) {
            PyObject* callable = PyObject_GetAttr(_object, method);
            PyObject* built = callable == nullptr ? nullptr : Py_BuildValue(format, arguments...);
            PyObject* result = nullptr;
            if (built != nullptr)
                result = PyTuple_Check(built) ? PyObject_Call(callable, built, nullptr)
                                              : PyObject_CallOneArg(callable, built);
            Py_XDECREF(result);
            Py_XDECREF(built);
            Py_XDECREF(callable);
        }
        const bool interrupted = PyErr_ExceptionMatches(PyExc_KeyboardInterrupt);
        PyErr_Clear();
        if (interrupted)
            PyErr_SetInterrupt();
    }

    // Calls the object's method through a vectorcall, with the argument when
    // there is one; the result is dropped. A Python error the call raised, a
    // missing method included, is left pending for the binding call that is
    // running, and nothing is called while an earlier one is pending.
    void callLeavingError(P_KorvidMethodName& name, PyObject* argument = nullptr) const {
        if (_object == nullptr || PyErr_Occurred() != nullptr)
            return;
        PyObject* method = name.get();
        if (method == nullptr)
            return;
        PyObject* arguments[] = {_object, argument};
        PyObject* result = PyObject_VectorcallMethod(method, arguments, argument == nullptr ? 1 : 2, nullptr);
        Py_XDECREF(result);
    }

private:
    PyObject* _object;
};
