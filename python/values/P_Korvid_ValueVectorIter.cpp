// The Python class korvid.ValueVectorIter: the iterator over a ValueVector's elements.
#include "P_KorvidContainer.h"
#include "P_KorvidEncoderPlain.h"
#include "P_KorvidValueIters.h"

#include "Korvid_ValueVector.h"

#include <memory>
#include <typeinfo>


namespace {
namespace KORVID_UNITY_ID {

// The vector kept alive and the position; and, read once, what never
// changes for a vector and every step would look up again: its store when
// it is the generic one (null otherwise) and its element kind.
struct Record {
    std::shared_ptr<Korvid::ValueVector> container;
    uint64_t position;
    const Korvid::ValueVectorStoreGeneric* generic;
    Korvid::TypeCode kind;
};

struct VectorIter {
    PyObject_HEAD
    Record* record;
    uint64_t sizeAtStart;
};

VectorIter* iterOf(PyObject* self) { return reinterpret_cast<VectorIter*>(self); }

void dealloc(PyObject* self) {
    delete iterOf(self)->record;
    iterOf(self)->record = nullptr;
    P_KorvidDeallocBare(self);
}

// Reads by index, so a change that keeps the size is safe; only a change of
// the size is reported.
PyObject* next(PyObject* self) {
    // The size unchanged, a plain element goes the way that raises nothing.
    VectorIter* plainIter = iterOf(self);
    Record& plainRecord = *plainIter->record;
    PyObject* plain = nullptr;
    bool handed = false;
    if (const auto* generic = plainRecord.generic) {
        const uint64_t size = generic->size();
        if (size == plainIter->sizeAtStart && plainRecord.position < size) {
            plain = P_KorvidEncoder::plainElement(*generic->heldElements()[plainRecord.position], plainRecord.kind);
            handed = plain != nullptr || PyErr_Occurred() != nullptr;
        }
    } else if (plainRecord.container->size() == plainIter->sizeAtStart) {
        handed = P_KorvidEncoder::encodePlainVectorElement(*plainRecord.container, plainRecord.position, plain);
    }
    if (handed) {
        if (plain != nullptr)
            ++plainRecord.position;
        return plain;
    }
    return P_KorvidCall([&]() -> PyObject* {
        VectorIter* iter = iterOf(self);
        const auto& vector = iter->record->container;
        const uint64_t size = vector->size();
        if (size != iter->sizeAtStart)
            P_KorvidThrow(PyExc_RuntimeError, "size changed during iteration");
        if (iter->record->position >= size) {
            PyErr_SetNone(PyExc_StopIteration);
            return nullptr;
        }
        PyObject* item = P_KorvidEncoder::encodeVectorElement(*vector, iter->record->position);
        if (item != nullptr)
            ++iter->record->position;
        return item;
    });
}

PyType_Slot slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
    {Py_tp_iter, reinterpret_cast<void*>(P_KorvidIterSelf)},
    {Py_tp_iternext, reinterpret_cast<void*>(next)},
    {Py_tp_doc, const_cast<char*>("Iterator for ValueVector elements.\n\nNote: Not directly instantiable.")},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ValueVectorIter", sizeof(VectorIter), 0, P_KORVID_ITER_FLAGS, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueVectorIter, KORVID_UNITY_ID::spec, nullptr)

int P_Korvid_ValueVectorIter_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(ValueVectorIter)); }

PyObject* P_Korvid_ValueVectorIter_New(std::shared_ptr<Korvid::ValueVector>&& vector) {
    const uint64_t size = vector->size();
    const Korvid::ValueVectorStoring& storage = vector->storage();
    const auto* generic = P_KorvidEncoder::isStore<Korvid::ValueVectorStoreGeneric>(storage)
                              ? static_cast<const Korvid::ValueVectorStoreGeneric*>(&storage)
                              : nullptr;
    const Korvid::TypeCode kind = vector->typeVector()->elementType()->typeCode();
    auto record = std::make_unique<KORVID_UNITY_ID::Record>(KORVID_UNITY_ID::Record{std::move(vector), 0, generic, kind});
    PyObject* object = P_KorvidAllocate(P_KORVID_CLASS(ValueVectorIter), "korvid.ValueVectorIter");
    if (object == nullptr)
        return nullptr;
    KORVID_UNITY_ID::iterOf(object)->sizeAtStart = size;
    KORVID_UNITY_ID::iterOf(object)->record = record.release();
    return object;
}
