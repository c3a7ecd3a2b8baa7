/*
 * Registers int8 as a primitive type with plain header-sized objects.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeInt8.h"

P_KORVID_PRIMITIVE_TYPE(TypeInt8, "int8", "INT8", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
