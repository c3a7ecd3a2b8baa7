/*
 * Instantiates the shared primitive-type macro for uint8, with PyObject's plain size.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUInt8.h"

P_KORVID_PRIMITIVE_TYPE(TypeUInt8, "uint8", "UINT8", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
