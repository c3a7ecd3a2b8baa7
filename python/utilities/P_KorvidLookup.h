#pragma once
// The lookup containers of function pools (korvid.FunctionPoolFunctions and
// korvid.AttachmentFunctionPoolFunctions): attribute access and subscript by
// function name, and __dir__ listing the names alone.

#include "P_Korvid.h"

#include "P_KorvidWrap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace P_KorvidLookup {

// The function a str names, through wrap (a new object, or None when the
// pool has none); a name that is no str raises TypeError with `refusal`.
template <PyObject* (*wrap)(PyObject* self, const std::string& name)>
PyObject* find(PyObject* self, PyObject* name, const char* refusal) {
    if (!PyUnicode_Check(name)) {
        PyErr_Format(PyExc_TypeError, refusal, Py_TYPE(name)->tp_name);
        return nullptr;
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name, &size);
    if (text == nullptr)
        return nullptr;
    return wrap(self, std::string(text, static_cast<std::size_t>(size)));
}

// A function name first, the ordinary attributes after: a function hides
// an attribute of the same name.
template <class Pool, PyObject* (*wrap)(PyObject* self, const std::string& name)>
PyObject* getAttr(PyObject* self, PyObject* name) {
    PyObject* found = find<wrap>(self, name, "attrib must be str, not %s");
    if (found != Py_None)
        return found;
    Py_DECREF(found);
    return PyObject_GenericGetAttr(self, name);
}

template <class Pool, PyObject* (*wrap)(PyObject* self, const std::string& name)>
PyObject* subscript(PyObject* self, PyObject* key) {
    PyObject* found = find<wrap>(self, key, "key must be str, not %s");
    if (found != Py_None)
        return found;
    Py_DECREF(found);
    PyErr_Format(PyExc_ValueError, "'%s' is not a registered function", PyUnicode_AsUTF8(key));
    return nullptr;
}

template <class Pool>
PyObject* dir(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::vector<std::string> names;
        for (const auto& function : P_KorvidHolder<Pool>(self)->functions())
            names.push_back(function->prototype()->name());
        std::sort(names.begin(), names.end());
        return P_Korvid::stringListToPython(names);
    });
}

template <class Pool>
Py_ssize_t length(PyObject* self) {
    return P_KorvidCallInt(
        [self] { return static_cast<Py_ssize_t>(P_KorvidHolder<Pool>(self)->functions().size()); });
}

// The uuid, name and documentation of a pool.
template <class Pool>
PyObject* poolUuid(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId(P_KorvidHolder<Pool>(self)->uuid()); });
}
template <class Pool>
PyObject* poolName(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(P_KorvidHolder<Pool>(self)->name()); });
}
template <class Pool>
PyObject* poolDocumentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(P_KorvidHolder<Pool>(self)->documentation()); });
}

#define P_KORVID_POOL_ROWS(Pool)                                                                   \
    {"uuid", P_KorvidLookup::poolUuid<Pool>, METH_NOARGS,                                          \
     "uuid($self)\n--\n\nReturn the ValueUUId the pool is registered under."},                      \
    {"name", P_KorvidLookup::poolName<Pool>, METH_NOARGS, "name($self)\n--\n\nReturn the pool's name as declared."}, \
    {"documentation", P_KorvidLookup::poolDocumentation<Pool>, METH_NOARGS,                        \
     "documentation($self)\n--\n\nReturn the doc comment written on the pool."}

// The representation of a callable: its signature text, then a newline and
// the documentation when there is one.
inline std::string withDocumentation(std::string text, const std::string& documentation) {
    if (!documentation.empty())
        text += "\n" + documentation;
    return text;
}

} // namespace P_KorvidLookup
