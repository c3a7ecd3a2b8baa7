// The Python class korvid.ValueTupleIter: the iterator over a ValueTuple's members.
#include "P_KorvidContainer.h"
#include "P_KorvidValueIters.h"

#include "Korvid_ValueTuple.h"


namespace {
namespace KORVID_UNITY_ID {

// The member count of a tuple never changes: a position by index stays
// valid while members are replaced.
using TupleRecord = P_KorvidIterRecord<Korvid::ValueTuple, uint64_t>;

// record is a raw owning pointer because the interpreter, not a C++ constructor, makes the object.
// P_Korvid_ValueTupleIter_New hands it over and deallocTupleIter deletes it, which gives up the
// iterator's share of the tuple.
struct TupleIter {
    PyObject_HEAD
    TupleRecord* record;
};

TupleIter* tupleIterOf(PyObject* self) { return reinterpret_cast<TupleIter*>(self); }

void deallocTupleIter(PyObject* self) {
    delete tupleIterOf(self)->record;
    tupleIterOf(self)->record = nullptr;
    P_KorvidDeallocBare(self);
}

PyObject* nextMember(PyObject* self) {
    return P_KorvidCall([&]() -> PyObject* {
        TupleRecord& record = *tupleIterOf(self)->record;
        // Once the end is reached the position stays at the member count, so a later call raises
        // StopIteration again. An empty tuple does so on the first call.
        if (record.position >= record.container->size()) {
            PyErr_SetNone(PyExc_StopIteration);
            return nullptr;
        }
        PyObject* member = P_Korvid::valueToPythonEncoded(record.container->at(record.position));
        // The position moves on only after a successful conversion, so a member that failed is
        // tried again: an error at position 1 leaves it at 1.
        if (member != nullptr)
            ++record.position;
        return member;
    });
}

PyType_Slot slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(deallocTupleIter)},
    {Py_tp_iter, reinterpret_cast<void*>(P_KorvidIterSelf)},
    {Py_tp_iternext, reinterpret_cast<void*>(nextMember)},
    {Py_tp_doc, const_cast<char*>("Iterator for ValueTuple elements.\n\nNote: Not directly instantiable.")},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ValueTupleIter", sizeof(TupleIter), 0, P_KORVID_ITER_FLAGS, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueTupleIter, KORVID_UNITY_ID::spec, nullptr)

int P_Korvid_ValueTupleIter_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(ValueTupleIter)); }

PyObject* P_Korvid_ValueTupleIter_New(std::shared_ptr<Korvid::ValueTuple>&& tuple) {
    // The record is built before the object and released last, so a failed allocation still frees
    // it, together with the tuple share moved into it.
    auto record = std::make_unique<KORVID_UNITY_ID::TupleRecord>(KORVID_UNITY_ID::TupleRecord{std::move(tuple), 0});
    PyObject* object = P_KorvidAllocate(P_KORVID_CLASS(ValueTupleIter), "korvid.ValueTupleIter");
    if (object == nullptr)
        return nullptr;
    KORVID_UNITY_ID::tupleIterOf(object)->record = record.release();
    return object;
}
