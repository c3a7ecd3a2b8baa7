// What the value classes share: registration under korvid.Value with constants, the same-type test.
#include "P_KorvidValueKind.h"

bool P_KorvidRegisterValue(PyObject* module, PyType_Spec* spec, PyTypeObject*& store,
                           P_KorvidValueConstants constants) {
    if (!P_KorvidRegister(module, spec, P_KORVID_CLASS(Value), store))
        return false;
    for (const auto& [name, make] : constants) {
        PyObject* constant = nullptr;
        try {
            constant = P_KorvidNewShared<Korvid::Value>(store, spec->name, make());
        } catch (...) {
            constant = nullptr;
        }
        P_KorvidSetConstant(store, name, constant);
    }
    return true;
}

bool P_KorvidSameType(const Korvid::Type& expected, const Korvid::Type& actual) {
    return &expected == &actual ||
           (expected.typeCode() == actual.typeCode() && expected.runtimeId() == actual.runtimeId());
}
