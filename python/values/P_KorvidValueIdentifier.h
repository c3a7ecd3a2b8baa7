#pragma once
// What the three identifier classes share: encoded and is_valid read the
// identifier a runtime value holds.

#include "P_KorvidValueKind.h"

template <class Kind>
struct P_KorvidIdentifierKind {
    static PyObject* encoded(PyObject* self, PyObject*) {
        return P_KorvidCall(
            [&] { return P_Korvid::stringToPython(P_KorvidValueKind<Kind>::value(self).value().encoded()); });
    }
    static PyObject* isValid(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_KorvidBool(P_KorvidValueKind<Kind>::value(self).value().isValid()); });
    }
};

#define P_KORVID_IDENTIFIER_ROWS(Kind, validDoc)                                                   \
    {"encoded", P_KorvidIdentifierKind<Kind>::encoded, METH_NOARGS, "encoded($self)\n--\n\nReturn a Python str."}, \
        {"is_valid", P_KorvidIdentifierKind<Kind>::isValid, METH_NOARGS, "is_valid($self)\n--\n\n" validDoc}
