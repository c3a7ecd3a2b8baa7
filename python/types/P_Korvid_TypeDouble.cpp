/*
 * Registers double as a primitive type without fields of its own.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeDouble.h"

P_KORVID_PRIMITIVE_TYPE(TypeDouble, "double", "DOUBLE", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
