/*
 * Template bodies that a function class instantiates with its own runtime type, supplying just the
 * state check and its refusal text. The method table comes from the row macro at the end, while
 * repr and call go straight into type slots. A call checks the argument count, then the state
 * argument, then decodes the rest against the prototype, and last runs the held function and turns
 * its result into a Python object.
 */
#pragma once
// The one shape of the two local attachment function classes: prototype,
// documentation, representation and the call, which differ only in what
// the first argument must be.

#include "P_KorvidAttachments.h"

#include "P_KorvidChecks.h"
#include "P_KorvidLookup.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_Value.h"

#include <string>
#include <vector>

namespace P_KorvidAttachmentFunctions {

template <class Runtime>
Runtime& functionOf(PyObject* self) {
    return *P_KorvidHolder<Runtime>(self);
}

template <class Runtime>
PyObject* prototype(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_FunctionPrototype_New(
            std::shared_ptr<Korvid::FunctionPrototype>(functionOf<Runtime>(self).prototype()));
    });
}

template <class Runtime>
PyObject* documentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(functionOf<Runtime>(self).documentation()); });
}

template <class Runtime>
PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] {
        const auto& held = functionOf<Runtime>(self);
        return P_Korvid::stringToPython(P_KorvidLookup::withDocumentation(held.representation(), held.documentation()));
    });
}

// Keywords are ignored. `State` takes the first argument: a share of the
// state, or empty (with no Python error) when the object does not fit.
template <class Runtime, class StatePtr, StatePtr (*state)(PyObject*), const char* refusal>
PyObject* call(PyObject* self, PyObject* args, PyObject*) {
    return P_KorvidCall([&]() -> PyObject* {
        auto& held = functionOf<Runtime>(self);
        const auto& signature = held.prototype();
        const Py_ssize_t given = PyTuple_GET_SIZE(args);
        // The state comes on top of the prototype's parameters: a prototype with two parameters
        // expects three arguments.
        const auto expected = static_cast<Py_ssize_t>(signature->parameters().size()) + 1;
        const std::string representation = held.representation();
        // This has to come before the tuple is read, since PyTuple_GET_ITEM does no bounds check.
        // As expected is at least 1, an empty tuple is refused here.
        if (given != expected) {
            PyErr_Format(PyExc_TypeError, "%s: takes %d argument(s) but %d were given", representation.c_str(),
                         static_cast<int>(expected), static_cast<int>(given));
            return nullptr;
        }
        StatePtr first = state(PyTuple_GET_ITEM(args, 0));
        if (first == nullptr) {
            // refusal is itself the format string, so it must hold one %s and no other conversion.
            PyErr_Format(PyExc_TypeError, refusal, representation.c_str());
            return nullptr;
        }
        std::vector<std::string> path{"call." + signature->name()};
        // Decoding starts at index 1 because index 0 is the state. For a function named area the
        // path starts as call.area.
        auto arguments = P_Korvid::decodeArguments(path, args, 1, signature);
        return P_Korvid::valueToPythonEncoded(held.call(first, arguments));
    });
}

// The sentinel row is part of the macro, so rows placed after it in a table would not be seen.
#define P_KORVID_ATTACHMENT_FUNCTION_ROWS(Runtime)                                                 \
    {"prototype", P_KorvidAttachmentFunctions::prototype<Runtime>, METH_NOARGS,                    \
     "prototype($self)\n--\n\nReturn the FunctionPrototype of the function."},                     \
    {"documentation", P_KorvidAttachmentFunctions::documentation<Runtime>, METH_NOARGS,            \
     "documentation($self)\n--\n\nReturn the doc comment written on the function."},              \
    {nullptr, nullptr, 0, nullptr}

} // namespace P_KorvidAttachmentFunctions
