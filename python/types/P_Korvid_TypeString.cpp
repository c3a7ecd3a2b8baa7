/*
 * Defines the Python class for the string type through the shared primitive-type macro.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeString.h"

P_KORVID_PRIMITIVE_TYPE(TypeString, "string", "STRING", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
