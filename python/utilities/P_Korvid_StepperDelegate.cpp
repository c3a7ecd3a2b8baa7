/*
 * Provides a Python base class whose step method ignores its arguments and returns None. A
 * subclass overrides step to receive progress, and one that does not still works as a silent
 * receiver.
 */
#include "P_KorvidUtilities.h"

P_KORVID_STATIC_FAMILY(StepperDelegate)

namespace {
namespace KORVID_UNITY_ID {

// The default receiver hears nothing; subclasses override it.
PyObject* step(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

PyMethodDef methods[] = {
    {"step", P_KORVID_KEYWORDS(step), METH_VARARGS | METH_KEYWORDS,
     "step($self, action, percent)\n--\n\nReceive one progress report: action names what runs, percent is the "
     "fraction done, from 0.0 to 1.0. This default does nothing."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Progress delegate for long-running operations.\n\n"
                                  "Subclass it and override step(action, percent) to hear how far a\n"
                                  "database copy, a conversion or a flattening has gone.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_BASETYPE is essential here, as Python would refuse a subclass without it.
// Instantiation stays allowed, and P_KorvidBare is used because there is no C++ object to hold.
PyType_Spec spec = {"korvid.StepperDelegate", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(StepperDelegate, KORVID_UNITY_ID::spec, nullptr)
