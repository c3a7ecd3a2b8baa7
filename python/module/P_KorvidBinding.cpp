// What every binding uses: class registration and lookup, runtime failures raised as Python exceptions.
#include "P_Korvid.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_Error.h"
#include "Korvid_WaitInterruption.h"

#include <exception>
#include <new>

// Carries failures across the line between C++ and Python, and makes, finds and seals the Python
// classes of the bindings. Where C++ code cannot return null, a Python failure travels as a thrown
// marker with the interpreter's error left pending; at the boundary the exception in flight is
// turned back into a pending error. Registration fills a class pointer that later lookups and
// allocations read. A null pointer there means the class is not in this build: lookup then gives a
// shared placeholder type, while allocation raises RuntimeError.
void P_KorvidThrowPythonError() { throw P_KorvidPythonError{}; }

void P_KorvidRaiseCurrentException() {
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type.
        // Call this only from inside a catch block: with no exception in flight, a bare throw ends
        // the process.
        throw;
    } catch (const P_KorvidPythonError&) {
        // The interpreter's own error is already set.
    } catch (const Korvid::WaitInterruption& stop) {
        // Stopped by the check of signals: the handler's exception
        // (KeyboardInterrupt) is pending and is what the caller gets.
        if (PyErr_Occurred() == nullptr)
            PyErr_SetString(P_KORVID_CLASS(KorvidError), stop.what());
    } catch (const Korvid::Error& error) {
        using Container = Korvid::ContainerErrors::Code;
        const int64_t code = error.code();
        PyObject* kind = code == static_cast<int64_t>(Container::indexOutOfRange) ? PyExc_IndexError
                         : code == static_cast<int64_t>(Container::keyNotFound)   ? PyExc_KeyError
                                                                                  : P_KORVID_CLASS(KorvidError);
        // The message goes through "%s" because a percent sign in it would otherwise be read as a
        // format directive.
        PyErr_Format(kind, "%s", error.what());
    } catch (const std::bad_alloc&) {
        // As the interpreter's own allocations fail.
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_Format(P_KORVID_CLASS(KorvidError), "exception %s", error.what());
    } catch (...) {
        PyErr_SetString(P_KORVID_CLASS(KorvidError), "unknown exception");
    }
}

PyObject* P_KorvidTakeException() {
#if PY_VERSION_HEX >= 0x030C0000
    return PyErr_GetRaisedException();
#else
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr)
        return nullptr;
    // A fetched error may still be a class with a plain message as its value; normalizing makes it
    // a real instance, which the traceback can then be attached to.
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback != nullptr && value != nullptr)
        PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
#endif
}

void P_KorvidRestoreException(PyObject* exception) {
#if PY_VERSION_HEX >= 0x030C0000
    PyErr_SetRaisedException(exception);
#else
    if (exception == nullptr) {
        PyErr_Clear();
        return;
    }
    // PyErr_Restore takes over three references: the type's is made here, PyException_GetTraceback
    // returns a new one or null, and the exception's is the caller's own, given up by this call.
    PyErr_Restore(Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exception))), exception,
                  PyException_GetTraceback(exception));
#endif
}

// The store keeps the reference that creation returns, and the module takes another. A null base
// makes a direct subclass of object, so the base's own store must be filled first.
bool P_KorvidRegister(PyObject* module, PyType_Spec* spec, PyTypeObject* base, PyTypeObject*& store) {
    store = reinterpret_cast<PyTypeObject*>(
        PyType_FromModuleAndSpec(module, spec, reinterpret_cast<PyObject*>(base)));
    if (store == nullptr)
        return false;
    return PyModule_AddType(module, store) == 0;
}

// Call this once the type's subclasses are registered: without the flag, creating a class on top
// of it fails. PyType_Modified drops what the interpreter has cached about the type.
void P_KorvidSeal(PyTypeObject* type) {
    if (type == nullptr)
        return;
    type->tp_flags &= ~Py_TPFLAGS_BASETYPE;
    PyType_Modified(type);
}

int P_KorvidCheck(PyObject* object, PyTypeObject* type) {
    if (type == nullptr)
        return 0;
    return PyObject_IsInstance(object, reinterpret_cast<PyObject*>(type));
}

// Takes over the reference to the value on every path, and a failure leaves no error pending: the
// constant is simply absent from the class.
void P_KorvidSetConstant(PyTypeObject* type, const char* name, PyObject* value) {
    if (type == nullptr || value == nullptr) {
        PyErr_Clear();
        Py_XDECREF(value);
        return;
    }
    if (PyObject_SetAttrString(reinterpret_cast<PyObject*>(type), name, value) != 0)
        PyErr_Clear();
    Py_DECREF(value);
}

namespace {
namespace KORVID_UNITY_ID {

PyType_Slot unavailableSlots[] = {
    {Py_tp_doc, const_cast<char*>("A class not part of this build of korvid.")},
    {0, nullptr},
};
PyType_Spec unavailableSpec = {"korvid.<not built>", sizeof(PyObject), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                               unavailableSlots};

} // namespace KORVID_UNITY_ID
} // namespace

PyTypeObject* P_KorvidClass(PyTypeObject* stored) {
    if (stored != nullptr)
        return stored;
    // Bound by reference, so the placeholder made below is stored in the module state and reused
    // by later lookups.
    PyTypeObject*& unavailable = P_KorvidLoaded->unavailable;
    if (unavailable == nullptr)
        unavailable = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&KORVID_UNITY_ID::unavailableSpec));
    return unavailable;
}

PyObject* P_KorvidAllocate(PyTypeObject* stored, const char* name) {
    if (stored == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "%s is not part of this build of korvid", name);
        return nullptr;
    }
    // Memory past the object header is not initialized, so the caller must construct its fields
    // before anything reads them or deallocates the object.
    PyObject* object = _PyObject_New(stored);
    if (object == nullptr)
        return PyErr_NoMemory();
    return object;
}

void P_KorvidDeallocBare(PyObject* self) {
    // Read before the free, since self is gone afterwards; an instance of a heap type holds a
    // reference to its type, dropped last.
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

int P_KorvidUInt64Converter(PyObject* object, void* address) {
    if (!PyLong_Check(object)) {
        PyErr_Format(PyExc_TypeError, "an integer is required, got %s", Py_TYPE(object)->tp_name);
        return 0;
    }
    const unsigned long long number = PyLong_AsUnsignedLongLong(object);
    // The all-ones result is also a valid input: 18446744073709551615 converts with no error
    // pending and is accepted, whereas -1 leaves an OverflowError and is refused.
    if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
        return 0;
    *static_cast<unsigned long long*>(address) = number;
    return 1;
}

PyObject* P_KorvidString(const std::string& text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
}

std::string P_KorvidUtf8(PyObject* text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &size);
    if (data == nullptr)
        P_KorvidThrowPythonError();
    return std::string(data, static_cast<std::size_t>(size));
}
