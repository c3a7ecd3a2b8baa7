/*
 * Defines the Python class for the void type through the shared primitive-type macro.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeVoid.h"

P_KORVID_PRIMITIVE_TYPE(TypeVoid, "void", "VOID", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
