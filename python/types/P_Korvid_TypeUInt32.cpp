/*
 * Instantiates the shared primitive-type macro for uint32, with PyObject's plain size.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUInt32.h"

P_KORVID_PRIMITIVE_TYPE(TypeUInt32, "uint32", "UINT32", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
