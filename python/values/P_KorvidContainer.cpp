#include "P_KorvidContainer.h"

#include "Korvid_UUId.h"

bool P_KorvidSameType(const Korvid::Type& left, const Korvid::Type& right) {
    return &left == &right || (left.typeCode() == right.typeCode() && left.runtimeId() == right.runtimeId());
}

PyObject* P_KorvidInitialValueMismatch(const Korvid::Type& expected, const Korvid::Type& given) {
    PyErr_Format(PyExc_TypeError, "expect type %s for initial_value, got %s", expected.representation().c_str(),
                 given.representation().c_str());
    return nullptr;
}

void P_KorvidThrow(PyObject* kind, const char* text) {
    PyErr_SetString(kind, text);
    P_KorvidThrowPythonError();
}

void P_KorvidThrowIndexError(const char* text) { P_KorvidThrow(PyExc_IndexError, text); }

bool P_KorvidParseEncoded(PyObject* args, PyObject* kwargs, bool positional, int& encoded) {
    static const char* keywords[] = {"encoded", nullptr};
    encoded = 1;
    return PyArg_ParseTupleAndKeywords(args, kwargs, positional ? "|p" : "|$p", P_KorvidKeywords(keywords), &encoded) != 0;
}

PyObject* P_KorvidIterSelf(PyObject* self) { return Py_NewRef(self); }
