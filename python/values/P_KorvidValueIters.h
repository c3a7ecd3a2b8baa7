#pragma once
// The iterator classes of the container values; each is made only by its
// container's methods and slots.

#include "P_Korvid.h"

#include <memory>

namespace Korvid {
class ValueMap;
class ValueSet;
class ValueTuple;
class ValueVector;
} // namespace Korvid

#define P_KORVID_DECLARE_ITER(Name)                                                                \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);

P_KORVID_DECLARE_ITER(ValueVectorIter)
P_KORVID_DECLARE_ITER(ValueSetIter)
P_KORVID_DECLARE_ITER(ValueTupleIter)
P_KORVID_DECLARE_ITER(ValueMapItemsIter)
P_KORVID_DECLARE_ITER(ValueMapKeysIter)
P_KORVID_DECLARE_ITER(ValueMapValuesIter)

PyObject* P_Korvid_ValueVectorIter_New(std::shared_ptr<Korvid::ValueVector>&& vector);
PyObject* P_Korvid_ValueSetIter_New(std::shared_ptr<Korvid::ValueSet>&& set, bool encoded);
PyObject* P_Korvid_ValueTupleIter_New(std::shared_ptr<Korvid::ValueTuple>&& tuple);
PyObject* P_Korvid_ValueMapItemsIter_New(std::shared_ptr<Korvid::ValueMap>&& map, bool encoded);
PyObject* P_Korvid_ValueMapKeysIter_New(std::shared_ptr<Korvid::ValueMap>&& map, bool encoded);
PyObject* P_Korvid_ValueMapValuesIter_New(std::shared_ptr<Korvid::ValueMap>&& map, bool encoded);

// The spec flags of every iterator class: made by its container only.
#define P_KORVID_ITER_FLAGS (Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION)
