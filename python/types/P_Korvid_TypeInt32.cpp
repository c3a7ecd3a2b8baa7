/*
 * Registers int32 as a primitive type whose objects hold no data.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeInt32.h"

P_KORVID_PRIMITIVE_TYPE(TypeInt32, "int32", "INT32", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
