/*
 * Supplies the constructor, the conversion method and the type tables that a binding of a
 * level-filtering logger fills in with its runtime class. The slots macro expands to definitions
 * of slots and spec that refer to an array named methods, so the expanding file declares that
 * array first, usually with the logging row in it. The Python objects hold their logger through a
 * shared pointer, and logging() hands a further share to the view it returns.
 */
#pragma once
// The one shape of the three level-filtering logger classes: a constructor
// taking the threshold, and logging(), the korvid.Logging view that other
// bindings take.

#include "P_KorvidUtilities.h"

#include "Korvid_Logging.h"

#include <memory>

namespace P_KorvidLoggers {

template <class Runtime>
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"level", nullptr};
    // The level is optional, and 0 stands when it is left out. The b format checks the range, so
    // 256 or -1 raises OverflowError instead of wrapping into a byte.
    unsigned char level = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|b", P_KorvidKeywords(keywords), &level))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructShared<Runtime>(type, Runtime::make(level)); });
}

template <class Runtime>
PyObject* logging(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Converting to a pointer to the base class adds an owner, so the view stays usable after
        // the Python logger it came from is gone.
        std::shared_ptr<Korvid::Logging> shared = P_KorvidHolder<Runtime>(self);
        return P_Korvid_Logging_New(std::move(shared));
    });
}

#define P_KORVID_LOGGING_ROW(Runtime)                                                              \
    {"logging", P_KorvidLoggers::logging<Runtime>, METH_NOARGS,                                    \
     "logging($self)\n--\n\nReturn a Logging over this logger, the form other calls take a logger in."}

// Name is pasted into the signature text, the runtime class, the dealloc function and the Python
// type name, so P_Korvid_<Name>_Dealloc has to be declared where this expands.
#define P_KORVID_LOGGER_SLOTS(Name, doc)                                                           \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_doc, const_cast<char*>(#Name "(level=0)\n--\n\n" doc)},                             \
        {Py_tp_new, reinterpret_cast<void*>(P_KorvidLoggers::construct<Korvid::Name>)},            \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                       \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Name>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace P_KorvidLoggers
