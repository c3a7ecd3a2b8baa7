/*
 * Orders runtime types for Python's comparison operators and turns vectors of them into Python
 * lists. The rich comparison unwraps the other operand, gets one three-way order and maps the
 * operator onto it.
 */
#include "P_KorvidTypeKind.h"

#include "Korvid_Compared.h"

int P_KorvidCompareTypes(const Korvid::Type& left, const Korvid::Type& right) {
    using Korvid::Compared;
    if (&left == &right)
        return Compared::equal;
    if (left.typeCode() != right.typeCode())
        return left.typeCode() < right.typeCode() ? Compared::less : Compared::greater;
    // Returned unchanged, so the id comparison has to use the Compared values 0, 1 and 2, not a
    // negative, zero or positive result.
    return left.runtimeId().compare(right.runtimeId());
}

PyObject* P_KorvidRichCompareType(const std::shared_ptr<Korvid::Type>& left, PyObject* other, int op) {
    auto right = P_Korvid::unwrapType(other);
    // NotImplemented lets Python try the other operand's comparison before it gives up.
    if (right == nullptr)
        Py_RETURN_NOTIMPLEMENTED;
    using Korvid::Compared;
    const int order = P_KorvidCompareTypes(*left, *right);
    switch (op) {
    case Py_LT: return P_KorvidBool(order == Compared::less);
    case Py_LE: return P_KorvidBool(order != Compared::greater);
    case Py_EQ: return P_KorvidBool(order == Compared::equal);
    case Py_NE: return P_KorvidBool(order != Compared::equal);
    case Py_GT: return P_KorvidBool(order == Compared::greater);
    default: return P_KorvidBool(order != Compared::less);
    }
}

PyObject* P_KorvidTypeList(const std::vector<std::shared_ptr<Korvid::Type>>& types) {
    return P_Korvid::listToPython(types, P_Korvid::wrapType);
}
