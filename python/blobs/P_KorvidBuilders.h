#pragma once
// The family functions of the two builder classes, whose objects carry the
// count of their live buffer exports after the holder.

#include "P_KorvidBlobs.h"

#define P_KORVID_BUILDER_FAMILY(Name, Runtime)                                                     \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Runtime>&& pointer) {                          \
        PyObject* object = P_KorvidAllocate(P_KORVID_CLASS(Name), "korvid." #Name);       \
        if (object == nullptr)                                                                     \
            return nullptr;                                                                        \
        auto* builder = reinterpret_cast<P_KorvidBuilder<Runtime>*>(object);                       \
        builder->holder = new std::shared_ptr<Runtime>(std::move(pointer));                        \
        builder->exports = 0;                                                                      \
        return object;                                                                             \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocShared<Runtime>(self); }

namespace P_KorvidBuilders {

template <class Runtime>
PyObject* construct(PyTypeObject* type, std::shared_ptr<Runtime>&& pointer) {
    PyObject* object = P_KorvidConstructShared<Runtime>(type, std::move(pointer));
    if (object != nullptr)
        reinterpret_cast<P_KorvidBuilder<Runtime>*>(object)->exports = 0;
    return object;
}

template <class Runtime>
void releaseBuffer(PyObject* self, Py_buffer*) {
    --P_KorvidBlobs::exportsOf<Runtime>(self);
}

} // namespace P_KorvidBuilders
