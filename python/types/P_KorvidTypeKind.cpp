#include "P_KorvidTypeKind.h"

int P_KorvidCompareTypes(const Korvid::Type& left, const Korvid::Type& right) {
    if (&left == &right)
        return 1;
    if (left.typeCode() != right.typeCode())
        return left.typeCode() < right.typeCode() ? 0 : 2;
    return left.runtimeId().compare(right.runtimeId());
}

PyObject* P_KorvidRichCompareType(const std::shared_ptr<Korvid::Type>& left, PyObject* other, int op) {
    auto right = P_Korvid::unwrapType(other);
    if (right == nullptr)
        Py_RETURN_NOTIMPLEMENTED;
    const int order = P_KorvidCompareTypes(*left, *right);
    switch (op) {
    case Py_LT: return P_KorvidBool(order == 0);
    case Py_LE: return P_KorvidBool(order != 2);
    case Py_EQ: return P_KorvidBool(order == 1);
    case Py_NE: return P_KorvidBool(order != 1);
    case Py_GT: return P_KorvidBool(order == 2);
    default: return P_KorvidBool(order != 0);
    }
}

PyObject* P_KorvidTypeList(const std::vector<std::shared_ptr<Korvid::Type>>& types) {
    return P_Korvid::listToPython(types, P_Korvid::wrapType);
}
