// What the utility bindings share: the unsigned size converter and the progress delegate argument.
#include "P_KorvidUtilities.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidStepperBridge.h"

namespace P_KorvidUtilities {

int unsignedSize(PyObject* object, void* target) {
    // Tested first so that a float or a str gets this message rather than the one PyNumber_Index
    // would set.
    if (!PyLong_Check(object) && !PyIndex_Check(object)) {
        PyErr_Format(PyExc_TypeError, "an int is required, not %s", Py_TYPE(object)->tp_name);
        return 0;
    }
    PyObject* number = PyNumber_Index(object);
    if (number == nullptr)
        return 0;
    const unsigned long long value = PyLong_AsUnsignedLongLong(number);
    Py_DECREF(number);
    // The value -1 casts to is also the valid size 2^64 - 1, so only a pending exception tells a
    // failure from 18446744073709551615.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
        return 0;
    *static_cast<uint64_t*>(target) = value;
    return 1;
}

PyTypeObject* definitionsConstClass() { return P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)); }

bool checkProgress(PyObject* progress) {
    if (progress == Py_None)
        return true;
    // Just a plain 0 gets the TypeError; a negative result also returns false, but leaves whatever
    // error is already set in place.
    const int isDelegate = P_Korvid_StepperDelegate_Check(progress);
    if (isDelegate == 0)
        PyErr_SetString(PyExc_TypeError, "progress must be a StepperDelegate or None");
    return isDelegate == 1;
}

// Tests for None alone; refusing other types is the work of checkProgress, which belongs before
// this call.
std::shared_ptr<Korvid::StepperDelegate> progressDelegate(PyObject* progress) {
    if (progress == Py_None)
        return nullptr;
    return P_KorvidStepperBridge::make(progress);
}

} // namespace P_KorvidUtilities
