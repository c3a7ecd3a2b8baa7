/*
 * Exposes runtime functions to Python as callable objects that share ownership of a
 * Korvid::Function. A call checks the number of positional arguments against the prototype,
 * decodes them, runs the function and encodes the result back to a Python object. The accessors
 * hand out the prototype and the doc comment, and repr joins the two. Python code cannot create an
 * instance, so objects come from the pool classes' lookups.
 */
#include "P_KorvidUtilities.h"

#include "P_KorvidChecks.h"
#include "P_KorvidLookup.h"
#include "P_KorvidWrap.h"

#include "Korvid_Function.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(Function, Korvid::Function)

namespace {
namespace KORVID_UNITY_ID {

// Reads the holder as a Korvid::Function without a check of its own, so self must be an instance
// of this class, as it is when the slots and methods below are reached through Python.
Korvid::Function& function(PyObject* self) { return *P_KorvidHolder<Korvid::Function>(self); }

PyObject* prototype(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The shared pointer passed on makes the Python prototype a co-owner, so it can outlive
        // this function object.
        return P_Korvid_FunctionPrototype_New(std::shared_ptr<Korvid::FunctionPrototype>(function(self).prototype()));
    });
}

PyObject* documentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(function(self).documentation()); });
}

// Keywords are neither counted nor converted.
PyObject* call(PyObject* self, PyObject* args, PyObject*) {
    return P_KorvidCall([&]() -> PyObject* {
        const auto& held = function(self);
        const auto& signature = held.prototype();
        const Py_ssize_t given = PyTuple_GET_SIZE(args);
        // The cast makes both sides of the comparison signed.
        const auto expected = static_cast<Py_ssize_t>(signature->parameters().size());
        // The match is exact, with no defaults. For a one-parameter function, f(x=1) fails with
        // "takes 1 argument(s) but 0 were given", because x is a keyword.
        if (given != expected) {
            PyErr_Format(PyExc_TypeError, "%s: takes %d argument(s) but %d were given.",
                         signature->representation().c_str(), static_cast<int>(expected), static_cast<int>(given));
            return nullptr;
        }
        // The path starts with the function's name, so "add" gives "call.add".
        std::vector<std::string> path{"call." + signature->name()};
        auto arguments = P_Korvid::decodeArguments(path, args, 0, signature);
        return P_Korvid::valueToPythonEncoded(function(self).call(arguments));
    });
}

PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] {
        const auto& held = function(self);
        return P_Korvid::stringToPython(
            P_KorvidLookup::withDocumentation(held.prototype()->representation(), held.documentation()));
    });
}

PyMethodDef methods[] = {
    {"prototype", prototype, METH_NOARGS, "prototype($self)\n--\n\nReturn the FunctionPrototype of the function."},
    {"documentation", documentation, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the function."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A callable runtime function: its positional arguments are converted\n"
                                  "against its prototype and its result comes back as a plain Python object\n"
                                  "where the value's kind has one.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Function_Dealloc)},
    {Py_tp_call, reinterpret_cast<void*>(call)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Function", sizeof(P_KorvidShared<Korvid::Function>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Function, KORVID_UNITY_ID::spec, nullptr)
