#pragma once
// What the decoder's sources share: the test for an existing value object of
// a kind, and the texts of the decoder's components.

#include "P_KorvidDecoder.h"
#include "P_KorvidDecoderErrors.h"
#include "P_KorvidFamilies.h"

#include "Korvid_Value.h"

extern const std::string P_KorvidDecoderComponent; // "P_Korvid.P_KorvidDecoder"

// The value an instance of the class holds (shared), or empty for another
// object. A failing instance test fails the decode.
inline std::shared_ptr<Korvid::Value> P_KorvidHeldValue(PyObject* object, PyTypeObject* valueClass) {
    const int found = P_KorvidCheck(object, valueClass);
    if (found < 0)
        P_KorvidThrowPythonError();
    if (found == 0)
        return nullptr;
    return P_KorvidHolder<Korvid::Value>(object);
}

// The existing-value rule of the kinds with parameters: the held value, after
// checking that its type is exactly the expected one.
inline std::shared_ptr<Korvid::Value> P_KorvidHeldValueOfType(P_KorvidDecoder::Path& path, PyObject* object,
                                                               PyTypeObject* valueClass,
                                                               const std::shared_ptr<Korvid::Type>& type) {
    auto value = P_KorvidHeldValue(object, valueClass);
    if (value != nullptr)
        P_KorvidDecoder::checkSameType(P_KorvidDecoderComponent, P_KorvidDecoder::joinPath(path), type, value->type());
    return value;
}

inline const char* P_KorvidTypeName(PyObject* object) { return Py_TYPE(object)->tp_name; }
