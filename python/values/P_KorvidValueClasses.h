#pragma once
// The registrations of the container value classes, for the module
// initialisation.

#include "P_Korvid.h"

#define P_KORVID_CONTAINER_CLASSES(X)                                                              \
    X(ValueVec) X(ValueMat) X(ValueTuple) X(ValueOptional) X(ValueVector) X(ValueSet) X(ValueMap) \
    X(ValueXArray) X(ValueAny) X(ValueVariant) X(ValueKey) X(ValueStructure)
#define P_KORVID_DECLARE_CONTAINER_REGISTER(Name) bool P_Korvid_##Name##_Register(PyObject* module);
P_KORVID_CONTAINER_CLASSES(P_KORVID_DECLARE_CONTAINER_REGISTER)
