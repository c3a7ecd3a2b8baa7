// korvid.Error: the Python view of the runtime's structured error.

#include "P_Korvid.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Error.h"

P_KORVID_HELD_FAMILY(Error, Korvid::Error)

namespace {
namespace KORVID_UNITY_ID {

// The reference points into what self holds, so it must not outlive the Python object.
const Korvid::Error& held(PyObject* self) { return P_KorvidValue<Korvid::Error>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"module", "domain", "code", "message", nullptr};
    const char *module = nullptr, *domain = nullptr, *message = nullptr;
    int code = 0;
    // The four letters of the format, the keyword names and the addresses must keep the same
    // order. With "s", None and strings with an embedded null character are refused; with "i", a
    // code outside the range of int raises OverflowError. The char pointers borrow from the
    // arguments, which live until the call ends.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ssis", P_KorvidKeywords(keywords), &module, &domain, &code,
                                     &message))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructHeld(type, Korvid::Error::make(module, domain, code, message)); });
}

// The accessor is a template argument, so each instantiation is a plain function with the
// signature the method table wants. It fits only const accessors that return a const std::string
// reference.
template <const std::string& (Korvid::Error::*field)() const>
PyObject* text(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython((held(self).*field)()); });
}

PyObject* code(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::int64ToPython(held(self).code()); });
}

PyObject* explained(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(held(self).explained()); });
}

PyObject* parse(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"description", nullptr};
    const char* description = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &description))
        return nullptr;
    // The return type is spelled out so that the None branch and the new object agree on one type.
    return P_KorvidCall([&]() -> PyObject* {
        auto error = Korvid::Error::parse(description);
        // Text that does not parse is an ordinary outcome, answered with None and not with an
        // exception.
        if (!error)
            Py_RETURN_NONE;
        return P_Korvid_Error_New(*error);
    });
}

PyObject* setProcessName(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&] {
        // A static call with no Error object involved: the name is set for the runtime as a whole,
        // not for one error.
        Korvid::Error::setProcessName(name);
        Py_RETURN_NONE;
    });
}

// These functions take a third parameter, kwargs, which PyCFunction lacks, hence the cast by way
// of void (*)(). METH_KEYWORDS makes the interpreter call them with all three, and METH_STATIC
// makes the first one null, which is why parse and setProcessName leave it unnamed.
#define STATIC_METHOD(name, function, doc)                                                         \
    {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)),                  \
     METH_VARARGS | METH_KEYWORDS | METH_STATIC, doc}

PyMethodDef methods[] = {
    {"hostname", text<&Korvid::Error::hostname>, METH_NOARGS,
     "hostname($self)\n--\n\nReturn the host the error was raised on \u2014 the remote one when it came\nover RPC."},
    {"process_name", text<&Korvid::Error::processName>, METH_NOARGS,
     "process_name($self)\n--\n\nReturn the process the error was raised in, as set by\nError.set_process_name()."},
    {"domain", text<&Korvid::Error::domain>, METH_NOARGS,
     "domain($self)\n--\n\nReturn the error domain, which names the family the code belongs to."},
    {"component", text<&Korvid::Error::component>, METH_NOARGS,
     "component($self)\n--\n\nReturn the component that raised it, such as Korvid.CommitDatabase."},
    {"code", code, METH_NOARGS, "code($self)\n--\n\nReturn the numeric code, unique within the domain."},
    {"message", text<&Korvid::Error::message>, METH_NOARGS,
     "message($self)\n--\n\nReturn the sentence describing what failed."},
    {"explained", explained, METH_NOARGS, "explained($self)\n--\n\nReturn the explanation of the error."},
    STATIC_METHOD("parse", parse,
                  "parse($self, description)\n--\n\nReturn the Error description encodes, or None if it is not one."),
    STATIC_METHOD("set_process_name", setProcessName,
                  "set_process_name($module, name)\n--\n\nAssign the name of the process reported in Error."),
    {nullptr, nullptr, 0, nullptr},
};

// Construction happens wholly in tp_new; there is no tp_init, so calling __init__ again does not
// change the held error.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Error(module, domain, code, message)\n--\n\nThe structured error raised by Korvid: "
                                  "component, domain, code and\nmessage.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Error_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size covers the object with the error held in it. The flags are 0, without
// Py_TPFLAGS_BASETYPE, so Python code cannot derive from the class.
PyType_Spec spec = {"korvid.Error", sizeof(P_KorvidHeld<Korvid::Error>), 0, 0, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Error, KORVID_UNITY_ID::spec, nullptr)
