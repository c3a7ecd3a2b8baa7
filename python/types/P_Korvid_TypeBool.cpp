/*
 * Registers bool as a primitive type with no per-object data.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeBool.h"

P_KORVID_PRIMITIVE_TYPE(TypeBool, "bool", "BOOL", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
