/*
 * Registers float as a primitive type, with nothing beyond the header.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeFloat.h"

P_KORVID_PRIMITIVE_TYPE(TypeFloat, "float", "FLOAT", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
