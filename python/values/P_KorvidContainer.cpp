// What container value classes add to the value-class template: Kind rows, raisers, iterators.
#include "P_KorvidContainer.h"

#include "Korvid_Error.h"

// Holds the non-template helpers of the container bindings: raising a Python error as a C++
// exception, parsing the encoded flag, and comparing a value with any Python object. The
// comparison first brings the other side to a runtime value, by unwrapping or else deducing it,
// and only then asks the values themselves.
void P_KorvidThrow(PyObject* kind, const char* text) {
    PyErr_SetString(kind, text);
    P_KorvidThrowPythonError();
}

bool P_KorvidParseEncoded(PyObject* args, PyObject* kwargs, bool positional, int& encoded) {
    static const char* keywords[] = {"encoded", nullptr};
    // The default must be set before parsing, because an optional argument that is missing leaves
    // its variable untouched.
    encoded = 1;
    return PyArg_ParseTupleAndKeywords(args, kwargs, positional ? "|p" : "|$p", P_KorvidKeywords(keywords), &encoded) != 0;
}

PyObject* P_KorvidIterSelf(PyObject* self) { return Py_NewRef(self); }

PyObject* P_KorvidRichCompareDeduced(const P_KorvidValuePtr& self, PyObject* other, int op) {
    auto right = P_Korvid::unwrapValue(other);
    if (right == nullptr) {
        try {
            P_KorvidDecoder::Path path{"compare"};
            right = P_KorvidDecoder::deduceValue(path, other);
        } catch (const Korvid::Error&) {
            // A failed deduction is an answer here, not an error. Returning a result with a Python
            // error still pending would make the interpreter raise SystemError.
            PyErr_Clear();
            if (op == Py_EQ)
                Py_RETURN_FALSE;
            if (op == Py_NE)
                Py_RETURN_TRUE;
            Py_RETURN_NOTIMPLEMENTED;
        }
    }
    // Equality uses equal and skips the ordering. For unequal values, equal gives false, so ==
    // yields False and != yields True.
    if (op == Py_EQ || op == Py_NE)
        return P_KorvidBool(self->equal(right) == (op == Py_EQ));
    const auto order = self->compare(right);
    switch (op) {
    case Py_LT: return P_KorvidBool(order == Korvid::Compared::less);
    case Py_LE: return P_KorvidBool(order != Korvid::Compared::greater);
    case Py_GT: return P_KorvidBool(order == Korvid::Compared::greater);
    // Only Py_GE is left at this point.
    default: return P_KorvidBool(order != Korvid::Compared::less);
    }
}
