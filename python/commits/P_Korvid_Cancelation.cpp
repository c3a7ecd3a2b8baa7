/*
 * Gives Python a one-way cancellation flag as the class korvid.Cancelation. Constructing an object
 * makes a new native flag and stores a shared pointer to it in the object, and the two methods
 * reach the flag through that holder, one to read it and one to set it. Native calls run inside
 * P_KorvidCall, and its result goes straight back to the interpreter.
 */
#include "P_KorvidCommits.h"

#include "Korvid_Cancelation.h"

P_KORVID_SHARED_FAMILY(Cancelation, Korvid::Cancelation)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::Cancelation;

// Takes no arguments and reads none of those given.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared<Cancelation>(type, Cancelation::make()); });
}

PyObject* requested(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(P_KorvidHolder<Cancelation>(self)->requested()); });
}

PyObject* cancel(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        P_KorvidHolder<Cancelation>(self)->cancel();
        // The macro returns from the lambda, and P_KorvidCall passes that None on.
        Py_RETURN_NONE;
    });
}

PyMethodDef methods[] = {
    {"requested", requested, METH_NOARGS, "requested($self)\n--\n\nReturn whether the flag is set."},
    {"cancel", cancel, METH_NOARGS,
     "cancel($self)\n--\n\nSet the flag for good: every client thread of a server sharing it ends at its next wait "
     "for a request. Safe to call from a signal handler."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Cancelation()\n--\n\n"
                                  "A cooperative cancellation flag shared between a host and a\n"
                                  "CommitDatabaseServer: once set it stays set, and every client thread\n"
                                  "of the server ends at its next wait for a request.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Cancelation_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without Py_TPFLAGS_BASETYPE, Python code cannot derive a class from this one.
PyType_Spec spec = {"korvid.Cancelation", sizeof(P_KorvidShared<Cancelation>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Cancelation, KORVID_UNITY_ID::spec, nullptr)
