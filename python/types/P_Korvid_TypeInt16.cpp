/*
 * Registers int16 as a primitive type with no extra storage.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeInt16.h"

P_KORVID_PRIMITIVE_TYPE(TypeInt16, "int16", "INT16", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
