#include "P_KorvidContainer.h"

void P_KorvidThrow(PyObject* kind, const char* text) {
    PyErr_SetString(kind, text);
    P_KorvidThrowPythonError();
}

bool P_KorvidParseEncoded(PyObject* args, PyObject* kwargs, bool positional, int& encoded) {
    static const char* keywords[] = {"encoded", nullptr};
    encoded = 1;
    return PyArg_ParseTupleAndKeywords(args, kwargs, positional ? "|p" : "|$p", P_KorvidKeywords(keywords), &encoded) != 0;
}

PyObject* P_KorvidIterSelf(PyObject* self) { return Py_NewRef(self); }
