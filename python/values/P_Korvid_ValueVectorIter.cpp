#include "P_KorvidContainer.h"
#include "P_KorvidEncoder.h"
#include "P_KorvidValueIters.h"

#include "Korvid_ValueVector.h"

PyTypeObject* P_Korvid_ValueVectorIter_TypeObject = nullptr;

namespace {

using Record = P_KorvidIterRecord<Korvid::ValueVector, uint64_t>;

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
    const Korvid::ValueVector& plainVector = *plainIter->record->container;
    PyObject* plain = nullptr;
    if (plainVector.size() == plainIter->sizeAtStart &&
        P_KorvidEncoder::encodePlainVectorElement(plainVector, plainIter->record->position, plain)) {
        if (plain != nullptr)
            ++plainIter->record->position;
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

} // namespace

P_KORVID_REGISTER(ValueVectorIter, spec, nullptr)

int P_Korvid_ValueVectorIter_Check(PyObject* object) { return P_KorvidCheck(object, P_Korvid_ValueVectorIter_TypeObject); }

PyObject* P_Korvid_ValueVectorIter_New(std::shared_ptr<Korvid::ValueVector>&& vector) {
    const uint64_t size = vector->size();
    auto record = std::make_unique<Record>(Record{std::move(vector), 0});
    PyObject* object = P_KorvidAllocate(P_Korvid_ValueVectorIter_TypeObject, "korvid.ValueVectorIter");
    if (object == nullptr)
        return nullptr;
    iterOf(object)->sizeAtStart = size;
    iterOf(object)->record = record.release();
    return object;
}
